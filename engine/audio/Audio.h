#pragma once
// The audio module in one include: clips, the backends, the per-engine audio system, the listener
// and the sources.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
