// The product's name, publisher and version as users read them: in the
// system's list of removable programs, in the program's texts and log, and
// in the exe's version information, which the consent prompt and the
// file's properties show. The resource script includes this file too, so
// it holds plain macros only.
#pragma once

#define TOLMARIN_PRODUCT_NAME "Durirezo Orvanne"
#define TOLMARIN_PUBLISHER "Ostrel"
// The version as the list of programs shows it, and as the version
// information's four numbers: 1.00 is 1,0,0,0.
#define TOLMARIN_VERSION_TEXT "1.00"
#define TOLMARIN_VERSION_NUMBERS 1, 0, 0, 0
