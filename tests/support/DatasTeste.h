// Dates as the tests write them: D(dia, mes, ano). One definition for every test
// file, so that files compiled together in one batch share it.
#pragma once

#include "base/Datas.h"

namespace tuvo::teste {

inline TDataHora D(int dia, int mes, int ano) { return datas::CodificarData(ano, mes, dia); }

}  // namespace tuvo::teste
