/* A host written in C: the header alone must compile, and the records must have the sizes
 * the header's own assertions promise. */
#include "qel_ZarvelinCzyt.h"

#include <string.h>

static void OnResults(TRN_RESULTS* results) { (void)results; }

int main(void) {
    TRN_RESULTS results;
    SCRIPT_INIT info;
    TRN_CALLBACK callback = OnResults;
    memset(&results, 0, sizeof results);
    memset(&info, 0, sizeof info);
    callback(&results);
    if (sizeof info != 160) return 1;
    if (sizeof results != (sizeof(void*) == 4 ? 112u : 120u)) return 1;
    if (offsetof(TRN_RESULTS, percent) != (sizeof(void*) == 4 ? 96u : 104u)) return 1;
    return results.script == NULL && results.props == NULL ? 0 : 1;
}
