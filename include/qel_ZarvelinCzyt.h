/*
 * qel_ZarvelinCzyt: the odd-one-out reading exercise, as a host program sees it.
 *
 * A host loads the module's shared library, calls the exports below in the order given,
 * and receives the outcome of each training through one callback that is handed a
 * TRN_RESULTS record. This header is plain C (C99 or later) and C++; it needs nothing
 * beyond <stdint.h>.
 *
 * Calling order (one sequence per library load):
 *   1. load the library
 *   2. InitializeScriptForms(application, screen)           once
 *   3. GetScriptInfo, SetCallbackFunction, GetPanelAddress,
 *      GetPropFormAddress, GetExerFormAddress               any order, any number of times
 *   4. ShowExerForm(hostParam1, hostParam2)                  any number of times, one training each
 *   5. FinalizeScriptForms()                                 once (a second call does nothing)
 *   6. unload the library
 * GetScriptInfo alone may also be called at any time, before step 2 included.
 *
 * Threads: every export, and the callback, runs on the host's user-interface thread (the
 * thread that runs the shared toolkit's event loop). The module starts no threads and takes
 * no locks; calling it from any other thread is not supported.
 *
 * Errors: nothing is thrown across this boundary. Exports that can fail return -1.
 */
#ifndef QEL_ZARVELINCZYT_H
#define QEL_ZARVELINCZYT_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__) || defined(__clang__)
#define QEL_API __attribute__((visibility("default")))
#else
#define QEL_API
#endif

#ifdef __cplusplus
#define QEL_ALIGN8 alignas(8)
#define QEL_ALIGNOF(type) alignof(type)
#define QEL_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define QEL_ALIGN8 _Alignas(8)
#define QEL_ALIGNOF(type) _Alignof(type)
#define QEL_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#elif defined(__GNUC__) || defined(__clang__)
#define QEL_ALIGN8 __attribute__((aligned(8)))
#define QEL_ALIGNOF(type) __alignof__(type)
#define QEL_STATIC_ASSERT_JOIN2(a, b) a##b
#define QEL_STATIC_ASSERT_JOIN(a, b) QEL_STATIC_ASSERT_JOIN2(a, b)
#define QEL_STATIC_ASSERT(cond, msg) \
    typedef char QEL_STATIC_ASSERT_JOIN(qel_static_assert_, __LINE__)[(cond) ? 1 : -1]
#else
#error "qel_ZarvelinCzyt.h needs C11, C++11, or a GCC-compatible compiler"
#endif

/* Text references are 4 bytes on a 32-bit target and 8 bytes on a 64-bit one. */
#if UINTPTR_MAX == 0xFFFFFFFFu
#define QEL_TEXT_REF_32BIT 1
#elif UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
#define QEL_TEXT_REF_32BIT 0
#else
#error "qel_ZarvelinCzyt.h supports 32-bit and 64-bit targets only"
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * TRN_RESULTS: the results of one training, handed to the callback.
 *
 * Date-time values are IEEE 754 doubles counting days since 30 December 1899, midnight, the
 * fraction being the time of day; a duration is a difference of two such values.
 *
 * Text fields (script, props) are references to the module's reference-counted 8-bit texts
 * in the Windows-1250 code page: NULL for an empty text, otherwise the first character of a
 * zero-terminated text whose int32 length lies in the 4 bytes before it (and the module's
 * int32 reference count in the 4 bytes before that). They belong to the module: the host
 * reads or copies them and never frees or changes them.
 *
 * Layout (8-byte aligned; every padding byte is unused):
 *
 *   offset           field                type
 *   32-bit  64-bit
 *      0       0     beginTime            double     moment ShowExerForm was entered
 *      8       8     duration             double     training shown -> results handed over
 *     16      16     pauseTime            double     total time paused
 *     24      24     hostParam1           int32      ShowExerForm's first argument, unchanged
 *     28      28     hostParam2           int32      ShowExerForm's second argument, unchanged
 *     32      32     levelStart           int32      1-based level of the first finished task; 100 if none
 *     36      36     levelStop            int32      1-based level of the last finished task; 0 if none
 *     40      40     correctCount         int32
 *     44      44     incorrectCount       int32      wrong to the end, or time expired
 *     48      48     taskCount            int32      correctCount + incorrectCount
 *     52      52     timeoutCount         int32
 *     56      56     pausesTotal          int32
 *     60      60     presentationsTotal   int32      always 0 in this module
 *     64      64     correctionsTotal     int32
 *     68      68     score                float      -100 .. 100
 *     72      72     minReaction          float      seconds, at most 60; 60 when no task was finished (see below)
 *     76      76     maxReaction          float      seconds; 0 when no task was answered in time
 *     80      80     meanReaction         float      seconds
 *      -      84     (padding, 4)
 *     84      88     script               text       always empty
 *     88      96     props                text       the settings panel's values as one text
 *     92       -     (padding, 4)
 *     96     104     percent              double     99.0 when the minimum number of tasks was reached, else 0.0
 *    104     112     userBreak            uint8      1 when the patient ended with Escape, else 0
 *    105     113     (padding, 7)
 *    112     120     total size
 *
 * minReaction and maxReaction count only tasks answered before their time ran out. When the
 * blocks merged so far hold no such task, minReaction is 1 (so a training whose every task
 * timed out reports 1 and 0), and later blocks lower it only with an answer under a second.
 *
 * On a 32-bit target this is the suite's 112-byte record, byte for byte.
 */
typedef struct TRN_RESULTS {
    QEL_ALIGN8 double beginTime;
    double duration;
    double pauseTime;
    int32_t hostParam1;
    int32_t hostParam2;
    int32_t levelStart;
    int32_t levelStop;
    int32_t correctCount;
    int32_t incorrectCount;
    int32_t taskCount;
    int32_t timeoutCount;
    int32_t pausesTotal;
    int32_t presentationsTotal;
    int32_t correctionsTotal;
    float score;
    float minReaction;
    float maxReaction;
    float meanReaction;
#if !QEL_TEXT_REF_32BIT
    uint8_t reserved0[4];
#endif
    const char* script;
    const char* props;
#if QEL_TEXT_REF_32BIT
    uint8_t reserved1[4];
#endif
    QEL_ALIGN8 double percent;
    uint8_t userBreak;
    uint8_t reserved2[7];
} TRN_RESULTS;

#if QEL_TEXT_REF_32BIT
QEL_STATIC_ASSERT(offsetof(TRN_RESULTS, meanReaction) == 80, "TRN_RESULTS.meanReaction");
QEL_STATIC_ASSERT(offsetof(TRN_RESULTS, script) == 84, "TRN_RESULTS.script");
QEL_STATIC_ASSERT(offsetof(TRN_RESULTS, props) == 88, "TRN_RESULTS.props");
QEL_STATIC_ASSERT(offsetof(TRN_RESULTS, reserved1) == 92, "TRN_RESULTS padding");
QEL_STATIC_ASSERT(offsetof(TRN_RESULTS, percent) == 96, "TRN_RESULTS.percent");
QEL_STATIC_ASSERT(offsetof(TRN_RESULTS, userBreak) == 104, "TRN_RESULTS.userBreak");
QEL_STATIC_ASSERT(sizeof(TRN_RESULTS) == 112, "TRN_RESULTS is 112 bytes on a 32-bit target");
#else
QEL_STATIC_ASSERT(offsetof(TRN_RESULTS, meanReaction) == 80, "TRN_RESULTS.meanReaction");
QEL_STATIC_ASSERT(offsetof(TRN_RESULTS, reserved0) == 84, "TRN_RESULTS padding");
QEL_STATIC_ASSERT(offsetof(TRN_RESULTS, script) == 88, "TRN_RESULTS.script");
QEL_STATIC_ASSERT(offsetof(TRN_RESULTS, props) == 96, "TRN_RESULTS.props");
QEL_STATIC_ASSERT(offsetof(TRN_RESULTS, percent) == 104, "TRN_RESULTS.percent");
QEL_STATIC_ASSERT(offsetof(TRN_RESULTS, userBreak) == 112, "TRN_RESULTS.userBreak");
QEL_STATIC_ASSERT(sizeof(TRN_RESULTS) == 120, "TRN_RESULTS is 120 bytes on a 64-bit target");
#endif
QEL_STATIC_ASSERT(offsetof(TRN_RESULTS, hostParam1) == 24, "TRN_RESULTS.hostParam1");
QEL_STATIC_ASSERT(offsetof(TRN_RESULTS, levelStart) == 32, "TRN_RESULTS.levelStart");
QEL_STATIC_ASSERT(offsetof(TRN_RESULTS, correctionsTotal) == 64, "TRN_RESULTS.correctionsTotal");
QEL_STATIC_ASSERT(offsetof(TRN_RESULTS, score) == 68, "TRN_RESULTS.score");
QEL_STATIC_ASSERT(QEL_ALIGNOF(TRN_RESULTS) == 8, "TRN_RESULTS is 8-byte aligned");
QEL_STATIC_ASSERT(sizeof(float) == 4 && sizeof(double) == 8, "IEEE 754 float and double");

/*
 * SCRIPT_INIT: the module's identity, 160 bytes of zero-padded Windows-1250 text.
 *   offset 0,   50 bytes  categoryName  "Czytanie"
 *   offset 50,  80 bytes  fullName      "Zarvelin - Czytanie"
 *   offset 130, 30 bytes  shortName     "ZarvelinCzyt"
 * The same on every target.
 */
typedef struct SCRIPT_INIT {
    char categoryName[50];
    char fullName[80];
    char shortName[30];
} SCRIPT_INIT;

QEL_STATIC_ASSERT(offsetof(SCRIPT_INIT, fullName) == 50, "SCRIPT_INIT.fullName");
QEL_STATIC_ASSERT(offsetof(SCRIPT_INIT, shortName) == 130, "SCRIPT_INIT.shortName");
QEL_STATIC_ASSERT(sizeof(SCRIPT_INIT) == 160, "SCRIPT_INIT is 160 bytes");

/*
 * The host's results callback. Called at most once per ShowExerForm, on the user-interface
 * thread, from inside the closing of the exercise window (so before ShowExerForm returns).
 * `results` and its two texts are valid only during the call: right after it returns the
 * module puts the record back into its initial state. The host copies what it keeps.
 */
typedef void (*TRN_CALLBACK)(TRN_RESULTS* results);

/*
 * Step 2. Installs the host's application and screen objects (the shared toolkit's
 * TApplication and TScreen; borrowed, they must outlive FinalizeScriptForms), creates the
 * settings form and then the exercise window, and loads the exercise material from
 * "qel_ZarvelinCzyt.dat" in the folder of the host's executable.
 * Returns 0, or -1 when the archive could not be opened, the material failed to load, or
 * creating the forms raised an error. After -1 the forms may exist: call FinalizeScriptForms
 * all the same.
 */
QEL_API int32_t InitializeScriptForms(void* application, void* screen);

/*
 * Copies the 160 bytes of SCRIPT_INIT, padding included, into `info` when it is not NULL
 * (the host owns the memory), and returns `info`. Needs no earlier call.
 */
QEL_API SCRIPT_INIT* GetScriptInfo(SCRIPT_INIT* info);

/*
 * Step 3. Registers the results callback, replacing any earlier one; NULL clears it. Returns
 * 0. Without an exercise window (before step 2, after step 5) nothing is stored.
 */
QEL_API int32_t SetCallbackFunction(TRN_CALLBACK callback);

/*
 * Step 3. The settings panel (a TPanel of the shared toolkit), owned by the module's settings
 * form; the host may re-parent it into its own settings window and show or edit it between
 * trainings. Valid until FinalizeScriptForms; NULL when there is no settings form.
 */
QEL_API void* GetPanelAddress(void);

/* Step 3. The settings form (TZarvelinCzytPanelForm), owned by the module; NULL when absent. */
QEL_API void* GetPropFormAddress(void);

/* Step 3. The exercise window (TZarvelinCzytMainForm), owned by the module; NULL when absent. */
QEL_API void* GetExerFormAddress(void);

/*
 * Step 4. Runs one training: resets the results record, stores hostParam1 and hostParam2 in
 * it (they come back unchanged in the callback) and shows the exercise window modally; it
 * returns when the window has closed, after the callback. Host windows are disabled
 * meanwhile by the modal loop.
 * Returns 0 when the training ran; -1 without an exercise window, or when an error stopped
 * the training (its message was shown in a message box).
 */
QEL_API int32_t ShowExerForm(int32_t hostParam1, int32_t hostParam2);

/*
 * Step 5. Destroys the settings form (with its panel: the host must not use the pointer from
 * GetPanelAddress afterwards) and then the exercise window with the engine. A second call
 * does nothing. The host's application and screen objects stay installed until unload.
 */
QEL_API void FinalizeScriptForms(void);

/*
 * The module's global pointers to its exercise window and its settings form, as opaque
 * pointers: NULL before InitializeScriptForms and after FinalizeScriptForms. The module
 * writes them; the host only reads them.
 */
QEL_API extern void* ZarvelinCzytMainForm;
QEL_API extern void* ZarvelinCzytPanelForm;

#ifdef __cplusplus
}
#endif

#endif /* QEL_ZARVELINCZYT_H */
