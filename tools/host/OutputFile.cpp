#include "OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jhost
{
namespace
{
/** The path with its links resolved: a file that is not there yet through its folder. */
juce::String resolvedPath (const juce::File& file)
{
    char buffer[PATH_MAX];
    if (::realpath (file.getFullPathName().toRawUTF8(), buffer) != nullptr)
        return juce::String (juce::CharPointer_UTF8 (buffer));
    const auto parent = file.getParentDirectory();
    if (parent == file)
        return file.getFullPathName();
    return resolvedPath (parent).trimCharactersAtEnd ("/") + "/" + file.getFileName();
}
} // namespace

juce::String notAFile (const juce::File& file)
{
    return (file.isDirectory() ? "a folder, not a file: " : "no such file: ") + file.getFullPathName();
}

bool sameFile (const juce::File& a, const juce::File& b)
{
    if (resolvedPath (a) == resolvedPath (b))
        return true;
    struct stat x {}, y {};
    return ::stat (a.getFullPathName().toRawUTF8(), &x) == 0 && ::stat (b.getFullPathName().toRawUTF8(), &y) == 0
           && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

bool isInside (const juce::File& file, const juce::File& folder)
{
    return resolvedPath (file).startsWith (resolvedPath (folder).trimCharactersAtEnd ("/") + "/");
}

bool checkWritable (const juce::File& file, juce::String& error)
{
    const auto path = file.getFullPathName();
    if (file.isDirectory())
    {
        error = "names a folder: " + path;
        return false;
    }
    if (! file.getParentDirectory().isDirectory())
    {
        error = "no folder " + file.getParentDirectory().getFullPathName();
        return false;
    }

    // The file itself is opened for writing: an existing one without changing it, a new one
    // created and removed again. Permissions (root passes those) are not the whole story: a
    // read-only file system or /proc refuses too.
    const bool existed = file.existsAsFile();
    const int fd = existed ? ::open (path.toRawUTF8(), O_WRONLY | O_CLOEXEC)
                           : ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        error = "cannot write " + path + " (" + juce::String (std::strerror (errno)) + ")";
        return false;
    }
    ::close (fd);
    if (! existed)
        ::unlink (path.toRawUTF8());
    return true;
}

namespace
{
/** An output stream to a file descriptor that writes every byte or says why not: JUCE's
    FileOutputStream takes a short write (a full disk, a file-size limit) for success when it
    flushes its buffer. */
class WholeFileStream : public juce::OutputStream
{
public:
    explicit WholeFileStream (const juce::File& file)
        : fd (::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644))
    {
        if (fd < 0)
            problem = std::strerror (errno);
    }

    ~WholeFileStream() override
    {
        if (fd >= 0)
            ::close (fd);
    }

    bool write (const void* data, size_t bytes) override
    {
        if (pending.getSize() + bytes > bufferSize && ! flushPending())
            return false;
        if (bytes >= bufferSize)
            return writeAll (data, bytes);
        pending.append (data, bytes);
        return true;
    }

    juce::int64 getPosition() override { return position + (juce::int64) pending.getSize(); }

    bool setPosition (juce::int64 newPosition) override
    {
        if (! flushPending())
            return false;
        if (::lseek (fd, (off_t) newPosition, SEEK_SET) < 0)
            return failed();
        position = newPosition;
        return true;
    }

    void flush() override { flushPending(); }

    /** Writes what is left, syncs and closes the file; false, with problem, when any of it failed. */
    bool finish()
    {
        if (! flushPending() || ::fsync (fd) != 0)
            return failed();
        const int closing = fd;
        fd = -1;
        return ::close (closing) == 0 || failed();
    }

    juce::String problem; // why a write failed; empty while none has

private:
    static constexpr size_t bufferSize = 1 << 16;

    bool failed()
    {
        if (problem.isEmpty())
            problem = std::strerror (errno);
        return false;
    }

    bool writeAll (const void* data, size_t bytes)
    {
        if (fd < 0 || problem.isNotEmpty())
            return false;
        const auto* from = static_cast<const char*> (data);
        for (size_t done = 0; done < bytes;)
        {
            const auto n = ::write (fd, from + done, bytes - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
            {
                if (n == 0)
                    errno = EIO;
                return failed();
            }
            done += (size_t) n;
            position += n;
        }
        return true;
    }

    bool flushPending()
    {
        const bool ok = writeAll (pending.getData(), pending.getSize());
        pending.reset();
        return ok;
    }

    int fd = -1;
    juce::int64 position = 0;
    juce::MemoryBlock pending;
};
} // namespace

bool writeWhole (const juce::File& file, const std::function<bool (juce::OutputStream&)>& write, juce::String& error)
{
    // The temporary file goes when this returns, unless it was moved into place.
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    WholeFileStream stream (temporary.getFile());
    const bool written = stream.problem.isEmpty() && write (stream) && stream.finish();
    if (! written)
    {
        error = "cannot write " + file.getFullPathName() + (stream.problem.isNotEmpty() ? " (" + stream.problem + ")" : juce::String());
        return false;
    }
    if (! temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot move the written file into place: " + file.getFullPathName();
        return false;
    }
    return true;
}
} // namespace jhost
