// The tables a payroll import writes, and a picture of what they hold, for the
// checks that a refused file leaves them exactly as they were.
#pragma once

#include <array>
#include <string>

namespace tuvo {
class TIbxUtils;
}

namespace tuvo::teste {

inline constexpr std::array<const char*, 10> TabelasDominio{"ZQMTBG01_ABERTURA_RECOLHIMENTO",
                                                            "ZQMTBG02_EMPRESA",
                                                            "ZQMTBG03_EMPREGADO",
                                                            "ZQMTBG04_VINCULO_EMPREGATICIO",
                                                            "ZQMTBG05_ALTERACAO_CADASTRAL",
                                                            "ZQMTBG06_INFORMACAO_RESCISAO",
                                                            "ZQMTBG07_COMPLEMENTO_SALDO",
                                                            "ZQMTBG10_CONTA_EMPREGADO_VELK",
                                                            "ZQMTBG22_EMPREGADO_CNSGTRA",
                                                            "ZQMTBG30_REPOSICAO_VAGA"};

// Every row of every domain table as text, sorted: equal when the tables hold
// the same rows.
std::string AssinaturaDominio(TIbxUtils& sessao);

}  // namespace tuvo::teste
