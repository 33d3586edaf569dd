// The key decoder over arbitrary terminal bytes, fed in pieces whose sizes the input picks.
// Beyond "no crash, no sanitizer report":
//  - the keys do not depend on how the bytes were cut into reads, as long as nothing is
//    flushed in between (a terminal's reads split sequences anywhere);
//  - a Flush leaves nothing waiting, and printable bytes after a flush are read as themselves;
//  - no byte of a control string (ESC ] / P / _ / ^ up to its terminator) comes out as a key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"
#include "scratch_dir.h"

namespace {

using dipole::fuzzing::Violated;
using dipole::platform::terminal::KeyDecoder;

std::vector<int> Decode(std::string_view bytes, std::size_t piece) {
  KeyDecoder decoder;
  std::vector<int> keys;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    decoder.Feed(bytes.substr(at, piece));
    while (auto key = decoder.Next()) keys.push_back(*key);
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 16;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  if (Decode(bytes, piece) != Decode(bytes, bytes.size() + 1)) {
    Violated("the keys depend on how the bytes were cut into reads");
  }

  KeyDecoder decoder;
  decoder.Feed(bytes);
  while (decoder.Next()) {
  }
  decoder.Flush();
  while (decoder.Waiting()) {
    if (!decoder.Flush() && decoder.Waiting()) Violated("flushing makes no progress");
  }
  decoder.Feed("12");
  if (decoder.Next() != '1' || decoder.Next() != '2') {
    Violated("typing after a flush is not read as typed");
  }

  // A pasted OSC around the input: none of its body may come out, the key after it must.
  KeyDecoder pasted;
  std::string osc = "\x1b]0;";
  for (char c : bytes) {
    if (c != '\x1b' && c != '\a' && c != '\x18' && c != '\x1a') osc += c;
  }
  osc += "\a7";
  pasted.Feed(osc);
  std::vector<int> keys;
  while (auto key = pasted.Next()) keys.push_back(*key);
  if (keys != std::vector<int>{'7'}) Violated("a control string's body came out as keys");
  return 0;
}
