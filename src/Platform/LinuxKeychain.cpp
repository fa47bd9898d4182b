// GLib headers use "signals" as a field name; include them before Qt defines it.
#include <libsecret/secret.h>

#include "Platform/LinuxKeychain.h"

#include <QLoggingCategory>

namespace kivo {

Q_LOGGING_CATEGORY(lcKeychain, "kivo.keychain")

namespace {

const SecretSchema* schema()
{
    static const SecretSchema s = {
        "app.kivomate.Password",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &s;
}

// Owns the GLib objects of one call.
struct Call {
    SecretService* service = nullptr;
    GHashTable* attributes = nullptr;
    GError* error = nullptr;

    Call(const QString& serviceName, const QString& account)
    {
        const QByteArray s = serviceName.toUtf8();
        const QByteArray a = account.toUtf8();
        attributes = secret_attributes_build(schema(), "service", s.constData(), "account", a.constData(), nullptr);
        service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
        if (!service)
            report("connect");
    }
    ~Call()
    {
        if (error)
            g_error_free(error);
        if (attributes)
            g_hash_table_unref(attributes);
        if (service)
            g_object_unref(service);
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    bool ready() const { return service && attributes; }

    // Only the service's error text, never anything of the secret.
    void report(const char* what)
    {
        qCWarning(lcKeychain) << "secret service" << what << "failed:"
                              << (error ? error->message : "unknown error");
        if (error) {
            g_error_free(error);
            error = nullptr;
        }
    }
};

} // namespace

std::optional<QByteArray> LinuxKeychain::read(const QString& service, const QString& account)
{
    std::lock_guard lock(mutex_);
    Call call(service, account);
    if (!call.ready())
        return std::nullopt;
    SecretValue* value = secret_service_lookup_sync(call.service, schema(), call.attributes, nullptr, &call.error);
    if (call.error) {
        call.report("lookup");
        return std::nullopt;
    }
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    QByteArray secret(bytes ? bytes : "", bytes ? qsizetype(length) : 0);
    secret_value_unref(value);
    return secret;
}

bool LinuxKeychain::store(const QString& service, const QString& account, const QString& label,
                          const QByteArray& secret)
{
    std::lock_guard lock(mutex_);
    Call call(service, account);
    if (!call.ready())
        return false;
    // Any bytes are a valid secret, so it is stored as an opaque octet stream.
    SecretValue* value = secret_value_new(secret.constData(), gssize(secret.size()), "application/octet-stream");
    // Items whose attributes match are replaced in place, not duplicated.
    const gboolean ok = secret_service_store_sync(call.service, schema(), call.attributes, SECRET_COLLECTION_DEFAULT,
                                                  label.toUtf8().constData(), value, nullptr, &call.error);
    secret_value_unref(value);
    if (!ok || call.error) {
        call.report("store");
        return false;
    }
    return true;
}

bool LinuxKeychain::exists(const QString& service, const QString& account)
{
    std::lock_guard lock(mutex_);
    Call call(service, account);
    if (!call.ready())
        return false;
    // Locked items count too; neither unlocking nor loading secrets is asked for.
    GList* items = secret_service_search_sync(call.service, schema(), call.attributes, SECRET_SEARCH_ALL, nullptr,
                                              &call.error);
    if (call.error) {
        call.report("search");
        return false;
    }
    const bool found = items != nullptr;
    g_list_free_full(items, g_object_unref);
    return found;
}

bool LinuxKeychain::remove(const QString& service, const QString& account)
{
    std::lock_guard lock(mutex_);
    Call call(service, account);
    if (!call.ready())
        return false;
    // False without an error just means there was nothing to remove.
    secret_service_clear_sync(call.service, schema(), call.attributes, nullptr, &call.error);
    if (call.error) {
        call.report("clear");
        return false;
    }
    return true;
}

} // namespace kivo
