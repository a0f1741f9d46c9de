/* The header by itself, for layout checks on other targets (it needs no C library). */
#include "qel_ZarvelinCzyt.h"
