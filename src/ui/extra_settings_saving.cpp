#include "ui/extra_settings_saving.h"

#include "ui/message_sink.h"

namespace vorn {

void SaveExtraSettingsOrTell(const ExtraSettings& settings, const std::string& path,
                             MessageSink& messages) {
    if (SaveExtraSettings(settings, path)) return;
    messages.Show(MessageIcon::Exclamation, QStringLiteral("错误"),
                  QStringLiteral("无法保存配置文件vorn-extra.ini，下次启动时不会记住这个选择。"
                                 "请检查当前文件夹是否可以写入。"));
}

}  // namespace vorn
