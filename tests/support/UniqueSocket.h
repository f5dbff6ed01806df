#pragma once
// A socket of our own (the tests' and the benchmark's local servers), in the
// kit's one owner idiom. Winsock's header comes before Windows' own.

#include <winsock2.h>

#include "ui/win/Scoped.h"

using UniqueSocket = UniqueHandle<SOCKET, closesocket, -1>;
