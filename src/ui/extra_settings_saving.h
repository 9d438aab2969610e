// Saving the settings of the added features from the windows: on failure the player is told the
// choice will not be remembered, and the program goes on with it.
#pragma once

#include <string>

#include "bank/extra_settings_store.h"

namespace vorn {

class MessageSink;

// Loads the settings stored at path, lets change alter them, and saves them there.
template <typename Change>
void ChangeExtraSettings(const std::string& path, MessageSink& messages, Change change);

void SaveExtraSettingsOrTell(const ExtraSettings& settings, const std::string& path,
                             MessageSink& messages);

template <typename Change>
void ChangeExtraSettings(const std::string& path, MessageSink& messages, Change change) {
    ExtraSettings settings = LoadExtraSettings(path);
    change(settings);
    SaveExtraSettingsOrTell(settings, path, messages);
}

}  // namespace vorn
