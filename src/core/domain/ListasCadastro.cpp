#include "domain/ListasCadastro.h"

#include "base/Texto.h"
#include "domain/ChaveVinculo.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

namespace {

// The first column of every row of the query.
std::vector<std::string> PrimeiraColuna(TIbxUtils& sessao, const std::string& sql) {
  std::vector<std::string> r;
  auto c = sessao.AbrirConsulta(sql);
  for (c->Primeiro(); !c->Fim(); c->Proximo()) r.push_back(c->Campo(size_t{0}).AsString());
  return r;
}

}  // namespace

std::vector<std::string> TListasCadastro::Ufs(TIbxUtils& sessao) {
  return PrimeiraColuna(sessao, "SELECT SG_UF FROM ZQMTBT08_UNIDADE_FEDERACAO ORDER BY 1");
}

std::vector<std::string> TListasCadastro::Cnaes(TIbxUtils& sessao) {
  auto r = PrimeiraColuna(sessao, "SELECT NU_IBGE FROM ZQMTBT03_ATIVIDADE_CNAE_NIVEL_5 ORDER BY 1");
  for (auto& c : r) c = TUtilitarios::CompletarZeros(TUtilitarios::ApenasDigitos(c), 7);
  return r;
}

std::vector<std::string> TListasCadastro::Fpas(TIbxUtils& sessao) {
  return PrimeiraColuna(sessao, "SELECT NU_INSS FROM ZQMTBT01_FPAS ORDER BY 1");
}

std::vector<std::string> TListasCadastro::OpcoesSimples(TIbxUtils& sessao) {
  return PrimeiraColuna(sessao,
                        "SELECT TRIM(CAST(NU_SIMPLES AS CHAR(5))) || ' - ' || DE_SIMPLES FROM "
                        "ZQMTBT02_TIPO_OPCAO_SIMPLES ORDER BY NU_SIMPLES");
}

bool TListasCadastro::ExisteEmpresa(TIbxUtils& sessao) {
  return !sessao.AbrirConsulta("SELECT FIRST 1 NU_INSCRICAO FROM ZQMTBG02_EMPRESA")->Vazio();
}

bool TListasCadastro::ExisteVinculo(TIbxUtils& sessao, const TChaveVinculo& chave) {
  return !sessao.AbrirConsulta("SELECT FIRST 1 NU_PIS FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE " + chave.Condicao())
              ->Vazio();
}

}  // namespace tuvo
