#pragma once
#include <QString>
#include <QStringList>

namespace kivo::Redact {

// What a hidden secret is shown as.
inline const QString mask = QStringLiteral("\u2022\u2022\u2022");

// Secrets that text from outside may carry, in the order they are masked:
// an OpenAI or Anthropic secret key ("sk-..."), a Google API key ("AIza..."),
// a bearer token (any case) and an e-mail address. ICU syntax.
inline const QStringList patterns = {
    QStringLiteral("sk-[A-Za-z0-9_\\-]{6,}"),
    QStringLiteral("AIza[A-Za-z0-9_\\-]{10,}"),
    QStringLiteral("(?i)bearer\\s+[A-Za-z0-9._~+/=\\-]+"),
    QStringLiteral("[A-Za-z0-9._%+\\-]+@[A-Za-z0-9.\\-]+\\.[A-Za-z]{2,}"),
};

// Replaces every match of every pattern, pattern by pattern, with the mask.
QString masked(const QString& text);

} // namespace kivo::Redact
