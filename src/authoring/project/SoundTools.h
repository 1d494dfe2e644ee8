#pragma once

// All the sound tools at once, for code that uses many of them (the window). Code that uses a few
// includes the headers of those.

#include "authoring/project/AudioFileNames.h"
#include "authoring/project/BatchImport.h"
#include "authoring/project/MadeSound.h"
#include "authoring/project/SoundConversion.h"
#include "authoring/project/SoundEncoding.h"
#include "authoring/project/SoundImport.h"
#include "authoring/project/SoundMaking.h"
#include "authoring/project/SoundProgress.h"
#include "authoring/project/SoundResults.h"
#include "authoring/project/SoundToolPrograms.h"
#include "authoring/project/SpeechVoices.h"
#include "platform/ProcessRunner.h"
#include "platform/Result.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
