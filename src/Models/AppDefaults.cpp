#include "Models/AppDefaults.h"

#include "KivoCore/SetupFile.h"

#include <mutex>
#include <vector>

namespace kivo::AppDefaults {

// The owner's store: every write operation is dropped, without a word, once a
// settings import has replaced the user's settings, so that components writing
// their in-memory state through cannot overwrite the import before a restart.
class Guarded final : public DefaultsStore {
public:
    explicit Guarded(const QString& domain) : DefaultsStore(domain) {}

    void setObject(const QString& key, const std::optional<QVariant>& value) override
    {
        if (!SetupFile::replaced())
            DefaultsStore::setObject(key, value);
    }
    void setInteger(const QString& key, qint64 value) override
    {
        if (!SetupFile::replaced())
            DefaultsStore::setInteger(key, value);
    }
    void setFloat(const QString& key, float value) override
    {
        if (!SetupFile::replaced())
            DefaultsStore::setFloat(key, value);
    }
    void setDouble(const QString& key, double value) override
    {
        if (!SetupFile::replaced())
            DefaultsStore::setDouble(key, value);
    }
    void setBool(const QString& key, bool value) override
    {
        if (!SetupFile::replaced())
            DefaultsStore::setBool(key, value);
    }
    void setURL(const QString& key, const std::optional<QUrl>& value) override
    {
        if (!SetupFile::replaced())
            DefaultsStore::setURL(key, value);
    }
    void removeObject(const QString& key) override
    {
        if (!SetupFile::replaced())
            DefaultsStore::removeObject(key);
    }
};

namespace {

struct State {
    State() : owner(std::make_shared<Guarded>(appDomain())), store(owner) {}
    std::mutex mutex;
    std::shared_ptr<DefaultsStore> owner;
    std::shared_ptr<DefaultsStore> store;
    // Stores once in force stay alive, so a reference handed out by store()
    // never dangles after a replacement.
    std::vector<std::shared_ptr<DefaultsStore>> retired;
};

State& state()
{
    // Created once, on first use, safely from any thread.
    static State s;
    return s;
}

} // namespace

QString appDomain() { return QStringLiteral("app.kivomate.Pomibar"); }

DefaultsStore& store() { return *storePtr(); }

std::shared_ptr<DefaultsStore> storePtr()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.store;
}

void setStore(std::shared_ptr<DefaultsStore> replacement)
{
    if (!replacement)
        return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.store != s.owner)
        s.retired.push_back(s.store);
    s.store = std::move(replacement);
}

DefaultsStore& owner() { return *ownerPtr(); }

std::shared_ptr<DefaultsStore> ownerPtr()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.owner;
}

bool suiteInForce()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.store != s.owner;
}

std::shared_ptr<DefaultsStore> openSuite(const QString& name)
{
    if (name == appDomain())
        return nullptr;
    return DefaultsStore::open(name);
}

bool useSuite(const QString& name, bool clear)
{
    auto suite = openSuite(name);
    if (!suite)
        return false;
    setStore(suite);
    if (clear)
        suite->removePersistentDomain();
    return true;
}

} // namespace kivo::AppDefaults
