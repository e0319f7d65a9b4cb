// Part of the program only (not of pavex_core: the tests link the general threads library).
//
// The C++ runtime's exception handling, thread-safe statics and thread-local storage call a handful
// of POSIX thread functions. The general threads library that provides them brings its own thread
// management, read-write locks and spin locks (some 35 KB) for the eleven calls made here. These
// implement the same calls on the system's own primitives: a mutex is a critical section made on first
// use, a condition a condition variable, a once a one-time initialisation, a key a fiber-local slot
// whose callback runs the key's destructor when a thread ends.
#include <windows.h>

#include <pthread.h>

#include <cerrno>

namespace
{
// A mutex holds null or one of the static initialisers until its critical section is made.
bool IsMade(intptr_t value)
{
    return value != 0 && value != PTHREAD_MUTEX_INITIALIZER && value != PTHREAD_RECURSIVE_MUTEX_INITIALIZER &&
           value != PTHREAD_ERRORCHECK_MUTEX_INITIALIZER;
}

CRITICAL_SECTION* CriticalSectionOf(pthread_mutex_t* mutex)
{
    auto* const slot = reinterpret_cast<void* volatile*>(mutex);
    void* const current = *slot;
    if (IsMade(reinterpret_cast<intptr_t>(current)))
        return static_cast<CRITICAL_SECTION*>(current);
    // Lives as long as the mutex; a thread that loses the race to publish its own frees it again.
    auto* const made = static_cast<CRITICAL_SECTION*>(::HeapAlloc(::GetProcessHeap(), 0, sizeof(CRITICAL_SECTION)));
    if (made == nullptr)
        ::RaiseException(static_cast<DWORD>(STATUS_NO_MEMORY), EXCEPTION_NONCONTINUABLE, 0, nullptr);
    ::InitializeCriticalSection(made);
    void* const winner = ::InterlockedCompareExchangePointer(slot, made, current);
    if (winner == current)
        return made;
    ::DeleteCriticalSection(made);
    ::HeapFree(::GetProcessHeap(), 0, made);
    return static_cast<CRITICAL_SECTION*>(winner);
}

// The condition variable lives in the condition's own word once the static initialiser is cleared.
CONDITION_VARIABLE* ConditionOf(pthread_cond_t* condition)
{
    ::InterlockedCompareExchange(reinterpret_cast<volatile LONG*>(condition), 0, PTHREAD_COND_INITIALIZER);
    return reinterpret_cast<CONDITION_VARIABLE*>(condition);
}

BOOL CALLBACK RunOnce(PINIT_ONCE, void* function, void**)
{
    reinterpret_cast<void (*)()>(function)();
    return TRUE;
}

// Fiber-local slots hand their callback only the value, so each key gets a callback of its own.
using KeyDestructor = void (*)(void*);
constexpr LONG KeyCapacity = 4;
KeyDestructor keyDestructors[KeyCapacity] = {};
volatile LONG keysMade = 0;

template <int Key> void WINAPI DestroyValue(void* value)
{
    if (value != nullptr && keyDestructors[Key] != nullptr)
        keyDestructors[Key](value);
}

constexpr PFLS_CALLBACK_FUNCTION ValueDestroyers[KeyCapacity] = {&DestroyValue<0>, &DestroyValue<1>,
                                                                  &DestroyValue<2>, &DestroyValue<3>};
} // namespace

extern "C"
{
int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t*)
{
    *mutex = 0;
    return 0;
}

int pthread_mutex_destroy(pthread_mutex_t* mutex)
{
    if (IsMade(*mutex))
    {
        auto* const section = reinterpret_cast<CRITICAL_SECTION*>(*mutex);
        ::DeleteCriticalSection(section);
        ::HeapFree(::GetProcessHeap(), 0, section);
    }
    *mutex = 0;
    return 0;
}

int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    ::EnterCriticalSection(CriticalSectionOf(mutex));
    return 0;
}

int pthread_mutex_unlock(pthread_mutex_t* mutex)
{
    ::LeaveCriticalSection(CriticalSectionOf(mutex));
    return 0;
}

int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex)
{
    return ::SleepConditionVariableCS(ConditionOf(condition), CriticalSectionOf(mutex), INFINITE) ? 0 : EINVAL;
}

int pthread_cond_broadcast(pthread_cond_t* condition)
{
    ::WakeAllConditionVariable(ConditionOf(condition));
    return 0;
}

int pthread_once(pthread_once_t* once, void (*function)())
{
    static_assert(sizeof(pthread_once_t) == sizeof(INIT_ONCE), "a once is a one-time initialisation");
    return ::InitOnceExecuteOnce(reinterpret_cast<PINIT_ONCE>(once), &RunOnce, reinterpret_cast<void*>(function),
                                 nullptr)
               ? 0
               : EINVAL;
}

int pthread_key_create(pthread_key_t* key, void (*destructor)(void*))
{
    const LONG made = ::InterlockedIncrement(&keysMade) - 1;
    if (made >= KeyCapacity)
        return EAGAIN;
    keyDestructors[made] = destructor;
    const DWORD slot = ::FlsAlloc(ValueDestroyers[made]);
    if (slot == FLS_OUT_OF_INDEXES)
        return EAGAIN;
    *key = slot;
    return 0;
}

void* pthread_getspecific(pthread_key_t key)
{
    return ::FlsGetValue(key);
}

int pthread_setspecific(pthread_key_t key, const void* value)
{
    return ::FlsSetValue(key, const_cast<void*>(value)) ? 0 : ENOMEM;
}
}
