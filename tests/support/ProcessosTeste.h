// Processes as the tests need them. One definition for every test file, so that
// files compiled together in one batch share it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

namespace tuvo::teste {

// The number of a process that has just ended (and was reaped): no process of
// this user holds it, as a stale owner recorded in a file would.
inline pid_t ProcessoEncerrado() {
  const pid_t filho = ::fork();
  if (filho == 0) ::_exit(0);
  int estado = 0;
  ::waitpid(filho, &estado, 0);
  return filho;
}

}  // namespace tuvo::teste
