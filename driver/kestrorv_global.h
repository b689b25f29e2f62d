#pragma once
// Export macro of the driver library.

#include <QtGlobal>

#if defined(KESTRORV_LIBRARY)
#  define KESTRORV_EXPORT Q_DECL_EXPORT
#else
#  define KESTRORV_EXPORT Q_DECL_IMPORT
#endif
