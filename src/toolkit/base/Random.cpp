/*
 * Creates the shared generator at first use with the default seed 1, so runs repeat the same
 * sequence until it is reseeded.
 */
#include "Random.h"

Random15& GlobalRandom() {
    static Random15 generator;
    return generator;
}
