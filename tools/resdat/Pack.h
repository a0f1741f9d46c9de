// Packing the module's archive from a folder or a manifest.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "AnsiString.h"

// A failure with its one-line message (without the "resdat: " in front).
class ResdatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PackSource {
    AnsiString name;              // entry name, Windows-1250, "\" between folders
    std::filesystem::path file;   // where its bytes come from
    std::string origin;           // "manifest:12" or the file, for messages
};

struct PackOptions {
    bool textUtf8 = false;  // convert .txt entries from UTF-8 to Windows-1250
};

// Every regular file below `folder`, named by its relative path. `exclude` (the archive
// being written, when it lies inside) is left out.
std::vector<PackSource> CollectFolder(const std::filesystem::path& folder, const std::filesystem::path& exclude = {});

// Lines "<name><TAB><file relative to the manifest's folder>"; blank lines and lines
// starting with "#" are skipped.
std::vector<PackSource> ReadManifest(const std::filesystem::path& manifest);

// Writes the archive through a temporary file, so a failure leaves `out` as it was.
void WriteArchive(const std::filesystem::path& out, const std::vector<PackSource>& sources, const PackOptions& options);

// `source` is a folder or a manifest file.
void Pack(const std::filesystem::path& out, const std::filesystem::path& source, const PackOptions& options);
