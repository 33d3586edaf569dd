#include "platform/terminal/key_decoder.h"

#include <array>

namespace dipole::platform::terminal {

namespace {

struct SequenceKey {
  std::string_view sequence;  // after the ESC
  int key;
};

// xterm, VT220 and Linux console spellings.
constexpr std::array<SequenceKey, 46> kSequences{{
    {"[A", kKeyUp},      {"[B", kKeyDown},      {"[C", kKeyRight},   {"[D", kKeyLeft},
    {"[H", kKeyHome},    {"[F", kKeyEnd},       {"OA", kKeyUp},      {"OB", kKeyDown},
    {"OC", kKeyRight},   {"OD", kKeyLeft},      {"OH", kKeyHome},    {"OF", kKeyEnd},
    {"OP", kKeyF1},      {"OQ", kKeyF2},        {"OR", kKeyF3},      {"OS", kKeyF4},
    {"[1~", kKeyHome},   {"[2~", kKeyInsert},   {"[3~", kKeyDelete}, {"[4~", kKeyEnd},
    {"[5~", kKeyPageUp}, {"[6~", kKeyPageDown}, {"[7~", kKeyHome},   {"[8~", kKeyEnd},
    {"[11~", kKeyF1},    {"[12~", kKeyF2},      {"[13~", kKeyF3},    {"[14~", kKeyF4},
    {"[15~", kKeyF5},    {"[17~", kKeyF6},      {"[18~", kKeyF7},    {"[19~", kKeyF8},
    {"[20~", kKeyF9},    {"[21~", kKeyF10},     {"[23~", kKeyF11},   {"[24~", kKeyF12},
    {"[[A", kKeyF1},     {"[[B", kKeyF2},       {"[[C", kKeyF3},     {"[[D", kKeyF4},
    {"[[E", kKeyF5},     {"[E", kKeyOther},     {"[G", kKeyOther},   {"OE", kKeyOther},
    {"[Z", kKeyOther},   {"OM", '\r'},
}};

constexpr char kEsc = '\x1b';

int LookUp(std::string_view afterEsc) {
  for (const auto& entry : kSequences) {
    if (entry.sequence == afterEsc) return entry.key;
  }
  return kKeyOther;
}

// Length of the escape sequence at the start of `text` (text[0] is ESC); 0 while it may
// still grow.
std::size_t EscapeLength(std::string_view text) {
  if (text.size() < 2) return 0;
  char second = text[1];
  if (second == '[') {
    // Linux console function keys: ESC [ [ letter.
    if (text.size() >= 3 && text[2] == '[') return text.size() >= 4 ? 4 : 0;
    // CSI: parameter bytes, intermediate bytes, one final byte.
    std::size_t at = 2;
    while (at < text.size()) {
      auto c = static_cast<unsigned char>(text[at]);
      if (c >= 0x40 && c <= 0x7e) return at + 1;
      if (c < 0x20 || c > 0x3f) return at;  // broken off: what came so far is one press
      ++at;
    }
    return 0;
  }
  if (second == 'O') return text.size() >= 3 ? 3 : 0;
  return 2;  // Alt + key (ESC ESC: a lone ESC, handled by the caller)
}

// Length of the UTF-8 character whose lead byte is `lead` (1 for a stray byte).
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  if (lead >= 0xe0) return lead <= 0xef ? 3 : 1;
  if (lead >= 0xc2) return 2;
  return 1;
}

// After ESC: ] OSC, P DCS, _ APC, ^ PM; each runs to ST (ESC and a backslash), an OSC also
// to BEL.
bool StartsString(char second) {
  return second == ']' || second == 'P' || second == '_' || second == '^';
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  pending_.append(bytes);
}

void KeyDecoder::SwallowString() {
  std::size_t at = 0;
  while (inString_ && at < pending_.size()) {
    char c = pending_[at];
    if (c == kEsc) {
      if (at + 1 == pending_.size()) break;  // ST or not: the next byte tells
      // ESC \ ends the string; any other sequence breaking in ends it too, and is read.
      if (pending_[at + 1] == '\\') at += 2;
      inString_ = false;
      break;
    }
    ++at;
    // BEL ends an OSC; CAN and SUB cancel any string.
    if ((c == '\a' && stringBell_) || c == '\x18' || c == '\x1a') inString_ = false;
  }
  pending_.erase(0, at);
}

std::optional<int> KeyDecoder::Next() {
  if (inString_) SwallowString();
  if (inString_ || pending_.empty()) return std::nullopt;
  auto first = static_cast<unsigned char>(pending_[0]);
  std::size_t length = 1;
  int key = first;
  if (first == kEsc) {
    if (pending_.size() >= 2 && pending_[1] == kEsc) {
      length = 1;
      key = kKeyEscape;
    } else if (pending_.size() >= 2 && StartsString(pending_[1])) {
      inString_ = true;
      stringBell_ = pending_[1] == ']';
      pending_.erase(0, 2);
      return Next();
    } else {
      length = EscapeLength(pending_);
      if (length == 0) return std::nullopt;
      if (length == 2) {
        key = kKeyAltBase + static_cast<unsigned char>(pending_[1]);
      } else {
        key = LookUp(std::string_view(pending_).substr(1, length - 1));
      }
    }
  } else if (first >= 0x80) {
    length = Utf8Length(first);
    for (std::size_t i = 1; i < length && i < pending_.size(); ++i) {
      if ((static_cast<unsigned char>(pending_[i]) & 0xc0) != 0x80) length = i;  // broken off
    }
    if (pending_.size() < length) return std::nullopt;
    key = kKeyCharacter;
  }
  pending_.erase(0, length);
  return key;
}

std::optional<int> KeyDecoder::Flush() {
  if (auto key = Next()) return key;
  if (inString_) {
    inString_ = false;
    pending_.clear();  // at most the ESC of an ST whose backslash never came
    return std::nullopt;
  }
  if (pending_.empty()) return std::nullopt;
  int key = pending_.size() == 1 && pending_[0] == kEsc ? kKeyEscape
            : pending_[0] == kEsc                       ? kKeyOther
                                                        : kKeyCharacter;
  pending_.clear();
  return key;
}

}  // namespace dipole::platform::terminal
