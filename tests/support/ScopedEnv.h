#pragma once
// Sets or clears an environment variable for the life of the guard, then
// puts back what was there.

#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace zor::testing {

class ScopedEnv {
public:
    // nullopt clears the variable.
    ScopedEnv(const char* name, const std::optional<QByteArray>& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

} // namespace zor::testing
