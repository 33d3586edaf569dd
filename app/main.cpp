#include "app/cli.h"

int main(int argc, char** argv) {
  return dipole::app::Main(argc, argv);
}
