#pragma once

// The copies that maintenance keeps of a file before it changes or replaces it, so that a
// packed, converted or restored table can always be taken back.

#include <string>

namespace model {

// Beside the item table: base path + suffix. Each kind of run replaces its own copy, so a pack
// never takes away the copy that a conversion kept.
inline constexpr const char* PackCopySuffix = "-PACK.BAK";
inline constexpr const char* ConversionCopySuffix = "-CONVERT.BAK";

// The same path with ".BAK" in place of its extension ("/x/H2LOG.DBF" -> "/x/H2LOG.BAK").
std::string backupNameOf(const std::string& path);

// Keeps the file at path under keptPath before the caller replaces it: a second name for the
// same file where the file system allows one (it costs no room and cannot fail half way), else
// a copy. The caller then replaces the file by a rename, as every safe write does (a change in
// place would reach a second name as well). A file of the kept name is replaced only once the new
// one is complete. Nothing happens when there is no file at path. Failures throw
// fileio::FileError naming the file and the reason.
void keepReplacedFile(const std::string& path, const std::string& keptPath);

} // namespace model
