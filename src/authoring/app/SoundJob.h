#pragma once

#include "platform/Result.h"

#include <functional>
#include <optional>

class CProgressView;
class ILexmoraHost;
class QWidget;

// A job of the main window shown in a progress window: it returns its result (a failure's text,
// when not empty, goes to the status line), or nothing when the user declined it.
using SoundJob = std::function<std::optional<Result>(CProgressView& view)>;

// Whether the sound list is read again after the job.
enum class JobEnd { ReloadProject, KeepList };

// Runs the job with the window busy and a progress window over pWindow. The progress window stays
// half a second after a success and a second and a half after a failure, so that its last text can
// be read; then the list is read again (JobEnd::ReloadProject) and a failure's text shown. A
// declined job ends at once, without any of that.
std::optional<Result> RunSoundJob(ILexmoraHost& host, QWidget* pWindow, const SoundJob& job,
                                  JobEnd end = JobEnd::ReloadProject);
