#pragma once
// Reaches up to the document from the file format.
#include "document/Document.h"
