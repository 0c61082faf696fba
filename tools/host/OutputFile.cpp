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

bool writeWhole (const juce::File& file, const std::function<bool (juce::OutputStream&)>& write, juce::String& error)
{
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream stream (temporary.getFile());
        if (! stream.openedOk())
        {
            error = "cannot write " + file.getFullPathName();
            return false;
        }
        if (! write (stream))
        {
            error = "writing failed: " + file.getFullPathName();
            return false;
        }
        stream.flush();
        if (stream.getStatus().failed())
        {
            error = "writing failed: " + file.getFullPathName() + " (" + stream.getStatus().getErrorMessage() + ")";
            return false;
        }
    }
    if (! temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot move the written file into place: " + file.getFullPathName();
        return false;
    }
    return true;
}
} // namespace jhost
