// The platform's test faces zoltctl uses besides the host: .reg files and the trace echo.
#pragma once
#include <filesystem>
#include <string>

namespace zoltctl {

// Both throw std::runtime_error with a message when the file cannot be used.
void ImportRegFile(const std::filesystem::path& file);
void ExportRegFile(const std::filesystem::path& file, const std::string& key);

// Enables the driver's trace at that level ("error", "warning", "info" or
// "verbose") and echoes its messages to stderr. Set after the machine is loaded.
void EchoTrace(const std::string& level);

}  // namespace zoltctl
