#pragma once
// Export rules of the two libraries. The driver library compiles the base sources a
// second time: it exports its copies of the link classes (port, codecs, device base,
// stroke normalisation) and keeps the rest (chart, table, other math) internal.

#include <QtGlobal>

#if defined(BASECLASS_KESTRO_LIBRARY)
#  define BASECLASS_KESTRO_EXPORT Q_DECL_EXPORT
#  define KST_LINK_EXPORT Q_DECL_EXPORT
#elif defined(KESTRORV_LIBRARY)
#  define BASECLASS_KESTRO_EXPORT
#  define KST_LINK_EXPORT Q_DECL_EXPORT
#else
#  define BASECLASS_KESTRO_EXPORT Q_DECL_IMPORT
#  define KST_LINK_EXPORT Q_DECL_IMPORT
#endif
