#pragma once
// Resuming a BITS job that may already be under way.

#include <windows.h>

#include <bits.h>

// Resuming a job that is already under way changes nothing on Windows; Wine refuses it (BG_E_EMPTY once
// the file is in, while the job still says it is transferring, or once it is transferred). Such a job
// needs no resume: S_OK then, else the result of Resume.
inline HRESULT ResumeUnlessUnderWay(IBackgroundCopyJob* job)
{
    const HRESULT resumed = job->Resume();
    if (SUCCEEDED(resumed))
        return resumed;
    BG_JOB_STATE state = BG_JOB_STATE_ERROR;
    const bool underWay = SUCCEEDED(job->GetState(&state)) &&
                          (state == BG_JOB_STATE_QUEUED || state == BG_JOB_STATE_CONNECTING ||
                           state == BG_JOB_STATE_TRANSFERRING || state == BG_JOB_STATE_TRANSFERRED);
    return underWay ? S_OK : resumed;
}
