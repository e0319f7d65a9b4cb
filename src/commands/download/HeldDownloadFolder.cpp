/*
 * Holds a download target's folder and acts on the target only by name through that held folder.
 * The constructor splits the target into name and folder, opens the folder as a CheckedFolder and
 * removes any file already at the name; only when both succeed does Ready report true.
 * RemoveTarget and TargetInPlace later go through the same held folder.
 */
#include "commands/download/HeldDownloadFolder.h"

#include "logging/Log.h"

namespace
{
constexpr char Category[] = "RunCommandDownload";
} // namespace

HeldDownloadFolder::HeldDownloadFolder(const std::wstring& target)
    : m_target(target), m_name(NameOfPath(target)), m_folder(FolderOfPath(target))
{
    if (const DWORD error = m_folder.Error(); error != 0)
    {
        LOG_ERROR(Category,
                  L"The folder of '%s' is a link, is reached through one or cannot be opened (0x%X), "
                  L"not downloading.",
                  m_target.c_str(), error);
        // Leaves m_ready false, so the caller sees Ready() fail and does not download.
        return;
    }
    // Clears the name first, so whatever is found there later was not left over from before.
    if (const DWORD error = m_folder.RemoveFile(m_name); error != 0)
    {
        LOG_ERROR(Category,
                  L"The file at '%s' is no ordinary file of its folder or cannot be removed (0x%X), "
                  L"not downloading.",
                  m_target.c_str(), error);
        return;
    }
    m_ready = true;
}

void HeldDownloadFolder::RemoveTarget() const
{
    if (const DWORD error = m_folder.RemoveFile(m_name); error != 0)
        LOG_ERROR(Category,
                  L"Not removing '%s': it is no ordinary file of its folder or cannot be removed (0x%X).",
                  m_target.c_str(), error);
}

bool HeldDownloadFolder::TargetInPlace() const
{
    // Zero means the name is an ordinary file of the held folder.
    const DWORD error = m_folder.VerifyFile(m_name);
    if (error == 0)
        return true;
    LOG_ERROR(Category, L"The downloaded file at '%s' is no ordinary file of its folder (0x%X).",
              m_target.c_str(), error);
    return false;
}
