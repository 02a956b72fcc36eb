#include "platform/linux/CanberraSound.h"

#include <canberra.h>
#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>

namespace zor {

namespace {

struct Request {
    bool bell = false;
    std::string file;
    CanberraSound::Report report;
};

// How long the destructor gives the thread to finish the request in hand.
constexpr auto leaveDeadline = std::chrono::milliseconds(500);

// The library's functions. It is loaded with the first sound rather than
// linked, so that a program that has played nothing yet has mapped nothing
// of it (nor the decoders it pulls in); without it, every sound fails and
// beeps the display's bell.
struct Library {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_set_driver) setDriver = nullptr;
    decltype(&ca_context_open) open = nullptr;
    decltype(&ca_context_play_full) play = nullptr;
    decltype(&ca_proplist_create) proplistCreate = nullptr;
    decltype(&ca_proplist_destroy) proplistDestroy = nullptr;
    decltype(&ca_proplist_sets) proplistSets = nullptr;

    // The library once loaded, for the rest of the run; null when it is not
    // installed.
    static const Library* get()
    {
        static const Library* const loaded = [] () -> const Library* {
            void* so = ::dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
            if (!so)
                return nullptr;
            static Library lib;
            bool ok = true;
            auto bind = [&](auto& fn, const char* name) {
                fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(so, name));
                ok = ok && fn;
            };
            bind(lib.create, "ca_context_create");
            bind(lib.destroy, "ca_context_destroy");
            bind(lib.changeProps, "ca_context_change_props");
            bind(lib.setDriver, "ca_context_set_driver");
            bind(lib.open, "ca_context_open");
            bind(lib.play, "ca_context_play_full");
            bind(lib.proplistCreate, "ca_proplist_create");
            bind(lib.proplistDestroy, "ca_proplist_destroy");
            bind(lib.proplistSets, "ca_proplist_sets");
            return ok ? &lib : nullptr;
        }();
        return loaded;
    }
};

} // namespace

// Shared by the player and its thread, so that a thread left behind by the
// destructor (stuck on a server that does not answer) still has it.
struct CanberraSound::State : std::enable_shared_from_this<State> {
    std::string applicationName;
    std::string driver;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable ended;
    std::deque<Request> queue;
    bool running = false; // the thread exists and has not ended
    bool leaving = false; // the player is gone: end once the queue is done

    ca_context* context = nullptr; // the thread's own; made on first use

    void post(Request request)
    {
        std::unique_lock lock(mutex);
        queue.push_back(std::move(request));
        wake.notify_all();
        if (running)
            return;
        // The thread starts with the first sound, so a program that never
        // plays one never loads a sound back end.
        try {
            std::thread([state = shared_from_this()] { state->serve(); }).detach();
            running = true;
        } catch (const std::system_error&) {
            Request lost = std::move(queue.back());
            queue.pop_back();
            lock.unlock();
            if (lost.report)
                lost.report(Outcome::Failed);
        }
    }

    // The thread: takes requests until the player leaves and nothing is left.
    void serve()
    {
        for (;;) {
            Request request;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return leaving || !queue.empty(); });
                if (queue.empty())
                    break;
                request = std::move(queue.front());
                queue.pop_front();
            }
            const Outcome outcome = start(request) ? Outcome::Started : Outcome::Failed;
            if (request.report)
                request.report(outcome);
        }
        // Sounds still playing are cut short here; the player is only left at
        // the end of the run.
        if (context)
            Library::get()->destroy(context);
        context = nullptr;
        std::lock_guard lock(mutex);
        running = false;
        ended.notify_all();
    }

    // A context connected to a sound server, or null when none answers. A
    // failed connection is tried afresh with the next sound: the server may
    // have come up in the meantime.
    ca_context* connected()
    {
        if (context)
            return context;
        const Library* lib = Library::get();
        ca_context* c = nullptr;
        if (!lib || lib->create(&c) != CA_SUCCESS)
            return nullptr;
        bool ok = lib->changeProps(c, CA_PROP_APPLICATION_NAME, applicationName.c_str(), nullptr) == CA_SUCCESS;
        if (ok && !driver.empty())
            ok = lib->setDriver(c, driver.c_str()) == CA_SUCCESS;
        if (ok)
            ok = lib->open(c) == CA_SUCCESS;
        if (!ok) {
            lib->destroy(c);
            return nullptr;
        }
        context = c;
        return context;
    }

    bool start(const Request& request)
    {
        ca_context* c = connected();
        if (!c)
            return false;
        const Library* lib = Library::get();
        ca_proplist* props = nullptr;
        if (lib->proplistCreate(&props) != CA_SUCCESS)
            return false;
        int rc = CA_SUCCESS;
        if (request.bell) {
            rc = lib->proplistSets(props, CA_PROP_EVENT_ID, "bell");
        } else {
            rc = lib->proplistSets(props, CA_PROP_MEDIA_FILENAME, request.file.c_str());
            // Streamed from the file, never copied whole into the server's cache.
            if (rc == CA_SUCCESS)
                rc = lib->proplistSets(props, CA_PROP_CANBERRA_CACHE_CONTROL, "never");
        }
        if (rc == CA_SUCCESS)
            rc = lib->play(c, 0, props, nullptr, nullptr);
        lib->proplistDestroy(props);
        // A lost connection is made anew with the next sound.
        if (rc == CA_ERROR_DISCONNECTED || rc == CA_ERROR_STATE) {
            lib->destroy(context);
            context = nullptr;
        }
        // Event sounds switched off by the user's desktop are not a failure.
        return rc == CA_SUCCESS || (request.bell && rc == CA_ERROR_DISABLED);
    }
};

CanberraSound::CanberraSound(std::string applicationName, std::string driver)
    : state_(std::make_shared<State>())
{
    state_->applicationName = std::move(applicationName);
    state_->driver = std::move(driver);
}

CanberraSound::~CanberraSound()
{
    std::unique_lock lock(state_->mutex);
    if (!state_->running)
        return;
    state_->leaving = true;
    state_->wake.notify_all();
    state_->ended.wait_for(lock, leaveDeadline, [this] { return !state_->running; });
    // A thread still busy then keeps the state alive and ends by itself.
}

void CanberraSound::playFile(const std::string& path, Report report)
{
    state_->post({false, path, std::move(report)});
}

void CanberraSound::playBell(Report report)
{
    state_->post({true, {}, std::move(report)});
}

} // namespace zor
