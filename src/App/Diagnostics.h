#pragma once
#include "KivoCore/ExtraMotion.h"
#include "Platform/SystemInfoSource.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace kivo::Diagnostics {

// What other subsystems put into the problem report. Their owners install
// these at start-up (each its own entries); an entry left unset has nothing
// to say: its line is left out, and without an own AI the engine reads
// "template". Main thread only.
struct Sources {
    // The user's own AI provider ("claude", "chatgpt" or "gemini") when one is chosen.
    std::function<std::optional<QString>()> byoProvider;
    // How that provider is used: "cli" through its command-line tool, else "apiKey".
    std::function<QString(const QString& provider)> byoMethod;
    // The model chosen for that provider.
    std::function<QString(const QString& provider)> byoModel;
    // The latest failure of the own AI.
    std::function<std::optional<QString>()> byoLastFailure;
    // Why the on-device language model can't be used; unset, it can't (this
    // system has none).
    std::function<std::optional<QString>()> onDeviceUnavailableReason;
    // The assistant's latest integration notice.
    std::function<std::optional<QString>()> integrationNotice;
    // The phone-push topic: a secret, masked in the report.
    std::function<std::optional<QString>()> ntfyTopic;
    // The updater's status text.
    std::function<std::optional<QString>()> updaterStatus;
};
Sources& sources();

// The running machine's own facts, shared by the whole process.
const SystemInfoSource& localSystem();

// The defaults key of the address problem reports are mailed to.
inline const QString supportAddressKey = QStringLiteral("diagnostics.supportAddress");
inline const QString defaultSupportAddress = QStringLiteral("support@kivomate.app");

// The problem report, with keys, tokens, e-mail addresses, the push topic and
// the home folder masked: lines joined by line feeds, none at the end.
QString report(const SystemInfoSource& system = localSystem());

// The processor's name, or "-".
QString chip(const SystemInfoSource& system = localSystem());
// "Linux: <distribution> (kernel <release>)", "-" for what can't be read.
QString systemText(const SystemInfoSource& system = localSystem());
// The user's first UI language ("ko-KR"), or "-" when none is set.
QString language();
// The AI engine in use: "<provider> <method> <model>", "onDevice" or "template".
QString engine();
// "character: <kind>", with the chosen cat or original after it.
QString characterLine(SpriteCharacter shown, const std::optional<QString>& catID,
                      const std::optional<QString>& originalID);

// The "mailto:" link that sends the report to the support address; nothing
// when the assembled text is not a valid URL.
std::optional<QUrl> mailURL(const QString& report);
// The address from the settings, or the project's own.
QString supportAddress();
// RFC 3986: everything outside the unreserved characters (and `alsoAllowed`)
// as %XX per UTF-8 byte, upper-case hex; nothing for text that is not valid
// Unicode (a lone surrogate).
std::optional<QString> percentEncoded(const QString& text, const QByteArray& alsoAllowed = {});

} // namespace kivo::Diagnostics
