#include "OutputFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace jhost
{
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
