// Saving the settings of the added features from the windows: on failure the player is told the
// choice will not be remembered, and the program goes on with it.
#pragma once

#include "bank/extra_settings_store.h"

namespace vorn {

class MessageSink;

// Loads the stored settings, lets change alter them, and saves them.
template <typename Change>
void ChangeExtraSettings(MessageSink& messages, Change change);

void SaveExtraSettingsOrTell(const ExtraSettings& settings, MessageSink& messages);

template <typename Change>
void ChangeExtraSettings(MessageSink& messages, Change change) {
    ExtraSettings settings = LoadExtraSettings();
    change(settings);
    SaveExtraSettingsOrTell(settings, messages);
}

}  // namespace vorn
