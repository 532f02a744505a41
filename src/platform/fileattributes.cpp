/*
 * Sets or clears a file's hidden and system attributes on Windows, skipping a file that cannot be
 * found; elsewhere the call does nothing.
 */
#include "platform/fileattributes.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace platform {

void setHiddenSystem(const QString& path, bool on)
{
#ifdef Q_OS_WIN
    const auto native = reinterpret_cast<const wchar_t*>(path.utf16());
    if (GetFileAttributesW(native) == INVALID_FILE_ATTRIBUTES)
        return;
    // Clearing sets the normal attribute alone, so any other attribute the file had is dropped
    // too.
    SetFileAttributesW(native, on ? (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM) : FILE_ATTRIBUTE_NORMAL);
#else
    Q_UNUSED(path);
    Q_UNUSED(on);
#endif
}

} // namespace platform
