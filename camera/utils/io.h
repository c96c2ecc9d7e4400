#pragma once
// File helpers used by the configuration tools in development.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Game::Character::Utils {

class IO {
 public:
  // The whole text; nothing when the file does not exist or cannot be read.
  static std::optional<std::string> ReadTextFile(const std::string& path);
  // Creates or overwrites the file; false when it cannot be written.
  static bool WriteTextFile(const std::string& path, const std::string& text);
  static bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);
  // False when the file is missing.
  static bool DeleteFile(const std::string& path);
  // Deletes a file of that name, or the directory with all its content.
  static void DeleteDir(const std::string& path);
  // Renames within the same directory ("/" separator).
  static void RenameFile(const std::string& path, const std::string& newName);
  // False when the source is missing, or the target exists and overwrite is off.
  static bool CopyFile(const std::string& src, const std::string& dst, bool overwrite);
  // Copies a directory tree, overwriting.
  static void CopyDirs(const std::string& src, const std::string& dst);
  static bool FileExists(const std::string& path);
  static std::string GetFileName(const std::string& path);
  static std::string GetFileNameWithoutExtension(const std::string& path);
  // The extension with its dot, in lower case.
  static std::string GetExtension(const std::string& path);
  // Every "\" becomes "/".
  static std::string ConvertFileSeparators(std::string path);
};

}  // namespace Game::Character::Utils
