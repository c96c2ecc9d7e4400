/*
 * Wraps std::filesystem and file streams so that ordinary failures do not throw. The filesystem
 * calls take an error_code, and the outcome comes back as a bool or an empty optional, or is
 * dropped where the method returns nothing. Text and bytes alike go through binary streams, so
 * line endings are kept as they are. The name helpers first turn backslashes into slashes, which
 * lets Windows-style paths be split on other platforms too.
 */
#include "camera/utils/io.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace Game::Character::Utils {

std::optional<std::string> IO::ReadTextFile(const std::string& path) {
  std::error_code ec;
  // Keeps directories out, which some platforms let a stream open.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  // An empty file gives an empty string, not an empty optional.
  return text.str();
}

bool IO::WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

bool IO::WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool IO::DeleteFile(const std::string& path) {
  std::error_code ec;
  // A directory also gives false, as does a removal that fails.
  return fs::is_regular_file(path, ec) && fs::remove(path, ec);
}

void IO::DeleteDir(const std::string& path) {
  std::error_code ec;
  if (fs::is_regular_file(path, ec))
    fs::remove(path, ec);
  else
    fs::remove_all(path, ec);
}

void IO::RenameFile(const std::string& path, const std::string& newName) {
  std::string p = ConvertFileSeparators(path);
  size_t slash = p.find_last_of('/');
  // "a/b/c.txt" with the new name "d.txt" becomes "a/b/d.txt"; without a slash the new name is the
  // whole target.
  std::string target = slash == std::string::npos ? newName : p.substr(0, slash + 1) + newName;
  std::error_code ec;
  fs::rename(p, target, ec);
}

bool IO::CopyFile(const std::string& src, const std::string& dst, bool overwrite) {
  std::error_code ec;
  if (!fs::is_regular_file(src, ec)) return false;
  if (fs::exists(dst, ec) && !overwrite) return false;
  // Overwriting can be allowed here because an existing target has already been turned away unless
  // the caller asked for it.
  return fs::copy_file(src, dst, fs::copy_options::overwrite_existing, ec);
}

void IO::CopyDirs(const std::string& src, const std::string& dst) {
  std::error_code ec;
  // Creates missing parent directories as well, which the copy below would not do. The content of
  // src lands directly in dst, not in a subfolder named after src.
  fs::create_directories(dst, ec);
  fs::copy(src, dst, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
}

bool IO::FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::string IO::GetFileName(const std::string& path) { return fs::path(ConvertFileSeparators(path)).filename().string(); }

std::string IO::GetFileNameWithoutExtension(const std::string& path) {
  // Only the last extension is dropped: "a.tar.gz" gives "a.tar".
  return fs::path(ConvertFileSeparators(path)).stem().string();
}

std::string IO::GetExtension(const std::string& path) {
  std::string ext = fs::path(ConvertFileSeparators(path)).extension().string();
  // The character is taken as unsigned because tolower is undefined for negative values other than
  // EOF.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

std::string IO::ConvertFileSeparators(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace Game::Character::Utils
