/*
 * Reads go through one opener that accepts only regular files. Writes go through a temporary file
 * renamed over the target, with or without flushes to the disk, or through exclusive creation
 * under a free name. The plain readers and writers use a path as it stands; only the existence
 * checks, makeDirectory and changeDirectory pass it through resolvePath, so an engine path has to
 * be resolved before it is read or written. Failed system calls show in the return value, and no
 * state outlives a call except the TempDirectory the caller holds.
 */
#include "kit/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kit {

int openRegularFileDescriptor(const std::string& path) {
    // The type is checked after the open, on the descriptor, so the file checked is the file used
    // even if the name changes hands in between. Without O_NONBLOCK, opening a FIFO that has no
    // writer would hang before that check.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after the close, which may change errno itself. A directory ends up here too, since
        // it can be opened for reading.
        errno = EINVAL;
        return -1;
    }
    // Reads of a regular file never wait anyway; the flag goes so nothing depends on it.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::FILE* openRegularFile(const std::string& path) {
    int fd = openRegularFileDescriptor(path);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "rb");
    // On success the stream owns the descriptor and fclose closes it; only a failed fdopen leaves
    // it to be closed here.
    if (!f) ::close(fd);
    return f;
}

PathKind pathKind(const std::string& path) {
    struct stat st;
    // None covers every failure of stat, so a dangling link or an unreadable parent folder looks
    // the same as a missing file.
    if (::stat(path.c_str(), &st) != 0) return PathKind::None;
    if (S_ISREG(st.st_mode)) return PathKind::Regular;
    return S_ISDIR(st.st_mode) ? PathKind::Directory : PathKind::Other;
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    std::FILE* f = openRegularFile(path);
    if (!f) return false;
    // Cleared only once the file is open: a failed open leaves the caller's bytes alone, while a
    // read error later returns false with the part read so far in out.
    out.clear();
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
    // fread returns 0 at the end and on an error alike; ferror tells them apart and has to be
    // asked before the stream is closed.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Goes through a buffer of its own, so out keeps its old text on any failure.
bool readWholeFile(const std::string& path, std::string& out) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool writeWholeFile(const std::string& path, const uint8_t* data, size_t size) {
    return writeFilePieces(path, {{data, size}});
}

bool writeFilePieces(const std::string& path, const std::vector<FilePiece>& pieces) {
    // The temporary name lies beside the target, which keeps the rename within one folder. The
    // name is fixed, so a leftover from an interrupted write is simply truncated by the next one.
    std::string temp = path + ".tmp~";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    for (const FilePiece& piece : pieces)
        if (ok && piece.size > 0) ok = std::fwrite(piece.data, 1, piece.size, f) == piece.size;
    // fclose writes out what stdio still buffers, so a full disk may show only here. It stands
    // first in the expression so that the stream is closed after a failed write too.
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

int64_t fileSize(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool readFileAt(const std::string& path, uint64_t offset, uint8_t* dest, size_t count) {
    std::FILE* f = openRegularFile(path);
    if (!f) return false;
    // Seeking past the end succeeds, so the short read is what reveals it: 4 bytes at offset 8 of
    // a 10-byte file yield 2 and return false, with dest partly filled.
    bool ok = ::fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0 &&
              (count == 0 || std::fread(dest, 1, count, f) == count);
    std::fclose(f);
    return ok;
}

bool removeFile(const std::string& path) {
    struct stat st;
    // stat follows a symbolic link but unlink does not: for a link to a regular file the link goes
    // and its target stays.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0;
}

namespace {

bool writeAll(int fd, const uint8_t* data, size_t size);

// Creates path only when nothing has that name; false with errno EEXIST when something has.
bool writeNewFile(const std::string& path, const std::vector<uint8_t>& data) {
    // O_EXCL makes the test for a free name and the creation one step, so two writers cannot both
    // get the same name.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        // Saved because the unlink below may overwrite errno, which writeCopyUnderFreeName reads
        // to decide whether to go on.
        int why = errno;
        ::unlink(path.c_str());
        errno = why == EEXIST ? EIO : why;   // the name was free: not to be taken for a taken one
    }
    return ok;
}

}  // namespace

std::string writeCopyUnderFreeName(const std::string& firstName, const std::vector<uint8_t>& data) {
    constexpr int kNamesTried = 1000;   // a folder with a thousand kept copies has a problem of its own
    for (int n = 0; n < kNamesTried; ++n) {
        // For "a.bak" the names run "a.bak", "a.bak.1" and so on up to "a.bak.999".
        std::string name = n == 0 ? firstName : firstName + "." + std::to_string(n);
        if (writeNewFile(name, data)) return name;
        // Only a taken name is worth another try; other errors, such as a full disk, end the
        // search.
        if (errno != EEXIST) return std::string();
    }
    return std::string();
}

bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& data) {
    return writeWholeFile(path, data.data(), data.size());
}

bool writeWholeFile(const std::string& path, const std::string& data) {
    return writeWholeFile(path, reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

namespace {

// write may accept fewer bytes than asked, so the loop moves on by what was taken. An interrupted
// call is repeated, and a result of 0 counts as failure so the loop cannot spin.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// A rename is only durable once the folder that holds the name is flushed.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already happened by now, so a folder that cannot be opened or flushed does
    // not turn the save into a failure.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The new file keeps the old one's permissions; a first save gets rw-r--r--.
mode_t modeForReplacement(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    return 0644;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const uint8_t* data, size_t size, RenameFunction renameFile) {
    std::filesystem::path target(path);
    std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    // "save/a.dat" gives "save/.a.dat.XXXXXX". mkstemp overwrites the six X's in place, hence the
    // writable, null-terminated copy below.
    std::string pattern = dir + "/." + target.filename().string() + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    bool ok = writeAll(fd, data, size);
    // mkstemp creates the file for its owner alone, so the mode has to be set before the file
    // takes over the target's name.
    ok = ok && ::fchmod(fd, modeForReplacement(path)) == 0;
    // The bytes must reach the disk before the rename; otherwise a crash could leave the new name
    // on incomplete contents.
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = (renameFile ? renameFile : ::rename)(name.data(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(name.data());
        return false;
    }
    syncDirectory(dir);
    return true;
}

bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& data, RenameFunction renameFile) {
    return writeFileAtomically(path, data.data(), data.size(), renameFile);
}

namespace {

// Finds the entry of dir whose name equals component ignoring ASCII case.
bool matchComponent(const std::string& dir, const std::string& component, std::string& found) {
    std::string probe = (dir.empty() ? std::string() : dir + "/") + component;
    struct stat st;
    // Trying the exact spelling first saves a directory scan and lets it win over entries that
    // differ only in case. Among several such entries the first one readdir returns is taken.
    if (::stat(probe.empty() ? "." : probe.c_str(), &st) == 0) {
        found = component;
        return true;
    }
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool hit = false;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, component.c_str()) == 0) {
            found = e->d_name;
            hit = true;
            break;
        }
    }
    ::closedir(d);
    return hit;
}

}  // namespace

// Walks the path from the left, looking each component up in the folder resolved so far. With only
// "data/bgm" on disk, "Data\BGM\New.ogg" becomes "data/bgm/New.ogg". Repeated and trailing
// separators drop out: "a//b/" becomes "a/b".
std::string resolvePath(const std::string& enginePath) {
    std::string path = enginePath;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.empty()) return path;
    std::string resolved;
    size_t start = 0;
    if (path[0] == '/') {
        resolved = "/";
        start = 1;
    }
    // Once a component is not found nothing below it can exist, so the rest is appended as
    // spelled, without further look-ups.
    bool missing = false;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty()) continue;
        std::string found = component;
        if (!missing && component != "." && component != "..") {
            std::string base = resolved == "/" ? "/" : resolved;
            if (base == "/") {
                std::string probe;
                if (!matchComponent("/", component, found)) missing = true;
            } else if (!matchComponent(base, component, found)) {
                missing = true;
            }
        }
        if (!resolved.empty() && resolved.back() != '/') resolved += '/';
        resolved += found;
    }
    return resolved;
}

bool fileExists(const std::string& enginePath) {
    struct stat st;
    return ::stat(resolvePath(enginePath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool directoryExists(const std::string& path) {
    struct stat st;
    return ::stat(resolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeDirectory(const std::string& path) {
    if (directoryExists(path)) return true;
    // Creates one level only: the parent must exist already.
    return ::mkdir(resolvePath(path).c_str(), 0755) == 0;
}

bool changeDirectory(const std::string& path) { return ::chdir(resolvePath(path).c_str()) == 0; }

std::string currentDirectory() {
    std::error_code ec;
    auto p = std::filesystem::current_path(ec);
    return ec ? std::string() : p.string();
}

// The reference points into temp, so removeTempDirectory empties it for whoever still holds it. If
// mkdtemp fails the path stays empty and the next call tries again.
const std::string& tempDirectoryPath(TempDirectory& temp) {
    if (temp.path.empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/orbe-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data())) temp.path = buffer.data();
    }
    return temp.path;
}

void removeTempDirectory(TempDirectory& temp) {
    if (temp.path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(temp.path, ec);
    // Cleared even if the removal failed, so the next tempDirectoryPath makes a new directory.
    temp.path.clear();
}

}  // namespace kit
