#include "common/program_arguments.h"

namespace ledsign {

// The system hands over the bytes as they were given.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace ledsign
