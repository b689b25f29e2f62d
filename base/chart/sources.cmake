# Sources of this area (filled in as the classes are written).
list(APPEND KST_BASE_SOURCES)
