#pragma once
#include <QObject>

namespace kivo {

// One event for the virtual pet. Only the speed-test event exists so far; the
// load samples and the cleaner's event join with their senders.
class PetSignal {
public:
    enum Value {
        speedTest, // a speed test finished with a reading
    };

    constexpr PetSignal(Value v) : v_(v) {}
    constexpr operator Value() const { return v_; }

private:
    Value v_;
};

// The one-way bus into the pet: components that know what the machine does
// send here without knowing the pet. Nothing is buffered: a signal sent while
// nobody listens is lost. Senders send on the main thread and delivery is
// synchronous (direct connections), so receivers run inside send().
class PetSignals : public QObject {
    Q_OBJECT
public:
    static PetSignals& shared();

    void send(const PetSignal& signal) { emit events(signal); }

signals:
    void events(const kivo::PetSignal& signal);
};

} // namespace kivo
