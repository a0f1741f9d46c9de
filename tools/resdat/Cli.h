// The resdat command line, callable from tests with its own output streams.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// `args` without the program name. 0 success, 1 failure or material findings, 2 bad usage.
int RunResdat(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
