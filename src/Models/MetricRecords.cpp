/*
 * Turns the two enum wrappers into text. Memory pressure levels map to and from exact raw strings,
 * and both nlohmann JSON flavours share one encode/decode template pair built on those strings, so
 * JSON accepts exactly the texts rawValue produces. Thermal states only map to a name.
 */
#include "Models/MetricRecords.h"

namespace kivo {

std::optional<MemoryPressureLevel> MemoryPressureLevel::fromRaw(const QString& raw)
{
    // Scanning allCases against rawValue means a new case needs only its enum entry and its switch
    // text; "warning" matches the second case, while "Warning" matches none and gives nullopt.
    for (MemoryPressureLevel level : allCases())
        if (level.rawValue() == raw)
            return level;
    return std::nullopt;
}

QString MemoryPressureLevel::rawValue() const
{
    switch (v_) {
    case normal: return QStringLiteral("normal");
    case warning: return QStringLiteral("warning");
    case critical: return QStringLiteral("critical");
    }
    // Reached only when v_ holds a value outside the enum; the empty string it gives never parses
    // back through fromRaw.
    return {};
}

namespace {
template <class J> void encodeLevel(J& j, const MemoryPressureLevel& level)
{
    j = level.rawValue().toStdString();
}

template <class J> void decodeLevel(const J& j, MemoryPressureLevel& level)
{
    // A number or null is rejected before get<std::string>, so the thrown type_error carries this
    // message.
    if (!j.is_string())
        throw J::type_error::create(302, "memory pressure level must be a string", &j);
    const auto parsed = MemoryPressureLevel::fromRaw(QString::fromStdString(j.template get<std::string>()));
    if (!parsed)
        throw J::type_error::create(302, "unknown memory pressure level", &j);
    // Assigned only after a successful parse, so a throw leaves the target's earlier value
    // untouched.
    level = *parsed;
}
} // namespace

void to_json(nlohmann::json& j, const MemoryPressureLevel& level) { encodeLevel(j, level); }
void from_json(const nlohmann::json& j, MemoryPressureLevel& level) { decodeLevel(j, level); }
void to_json(nlohmann::ordered_json& j, const MemoryPressureLevel& level) { encodeLevel(j, level); }
void from_json(const nlohmann::ordered_json& j, MemoryPressureLevel& level) { decodeLevel(j, level); }

QString ThermalState::name() const
{
    switch (v_) {
    case nominal: return QStringLiteral("nominal");
    case fair: return QStringLiteral("fair");
    case serious: return QStringLiteral("serious");
    case critical: return QStringLiteral("critical");
    }
    return {};
}

} // namespace kivo
