// The whole verdict on one shipped level file: format, rules and uniqueness proof.
#pragma once

#include <string>
#include <vector>

namespace levelkit {

// Every problem of the file's text as one line; empty when the level may ship. side 0 accepts
// any size.
std::vector<std::string> AuditLevelText(const std::string& text, int side);

}  // namespace levelkit
