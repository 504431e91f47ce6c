#include "Argumentos.h"

#include <vector>

#include "base/Texto.h"
#include "persistence/Utilitarios.h"

namespace tuvo::cli {

using U = TUtilitarios;

namespace {

std::vector<std::string> Partes(const std::string& texto) {
  std::vector<std::string> partes(1);
  for (char c : texto) {
    if (c == ',')
      partes.emplace_back();
    else
      partes.back() += c;
  }
  for (auto& p : partes) p = texto::Aparar(p);
  return partes;
}

// Digits only, at most `maximo` of them once leading zeros are dropped.
std::optional<int64_t> Numero(const std::string& texto, size_t maximo) {
  if (texto.empty() || !U::SoDigitos(texto)) return std::nullopt;
  const size_t inicio = texto.find_first_not_of('0');
  if (inicio == std::string::npos) return 0;
  if (texto.size() - inicio > maximo) return std::nullopt;
  return std::stoll(texto.substr(inicio));
}

bool LerTipo(const std::string& texto, int& tipo, std::string& erro) {
  if (texto != "1" && texto != "2") {
    erro = "tipo de inscrição inválido (1 CNPJ, 2 CEI): '" + texto + "'";
    return false;
  }
  tipo = texto[0] - '0';
  return true;
}

}  // namespace

std::optional<TArgEmpresa> LerEmpresa(const std::string& texto, std::string& erro) {
  const auto p = Partes(texto);
  if (p.size() != 2) {
    erro = "empresa deve ser TIPO,INSCRICAO: '" + texto + "'";
    return std::nullopt;
  }
  TArgEmpresa e;
  if (!LerTipo(p[0], e.tipo, erro)) return std::nullopt;
  const auto inscricao = Numero(p[1], 14);
  if (!inscricao || *inscricao == 0) {
    erro = "inscrição inválida: '" + p[1] + "'";
    return std::nullopt;
  }
  e.inscricao = *inscricao;
  return e;
}

std::optional<TChaveVinculo> LerVinculo(const std::string& texto, std::string& erro) {
  const auto p = Partes(texto);
  if (p.size() != 5) {
    erro = "vínculo deve ser TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA: '" + texto + "'";
    return std::nullopt;
  }
  TChaveVinculo c;
  if (!LerTipo(p[0], c.TipoInscricao, erro)) return std::nullopt;
  const auto inscricao = Numero(p[1], 14);
  if (!inscricao || *inscricao == 0) {
    erro = "inscrição inválida: '" + p[1] + "'";
    return std::nullopt;
  }
  c.Inscricao = *inscricao;
  const auto pis = Numero(p[2], 11);
  if (!pis || *pis == 0) {
    erro = "PIS inválido: '" + p[2] + "'";
    return std::nullopt;
  }
  c.Pis = *pis;
  const auto categoria = Numero(p[3], 2);
  if (!categoria) {
    erro = "categoria inválida: '" + p[3] + "'";
    return std::nullopt;
  }
  c.Categoria = static_cast<int>(*categoria);
  std::string data = p[4];
  std::string digitos;
  for (char ch : data)
    if (ch != '/') digitos += ch;
  if (digitos.empty() || U::TodosZeros(digitos, 8)) {
    c.DataAdmissao = 0;
  } else {
    const TDataHora d = digitos.size() == 8 && U::SoDigitos(digitos) ? U::TextoParaData(digitos, OrdemData::DiaMesAno)
                                                                     : DataInvalida;
    if (!(d > 0)) {
      erro = "data de admissão inválida (DDMMAAAA): '" + data + "'";
      return std::nullopt;
    }
    c.DataAdmissao = d;
  }
  return c;
}

std::string EscreverVinculo(const TChaveVinculo& c) {
  return std::to_string(c.TipoInscricao) + "," + U::CompletarZeros(std::to_string(c.Inscricao), 14) + "," +
         U::CompletarZeros(std::to_string(c.Pis), 11) + "," + std::to_string(c.Categoria) + "," +
         U::FormatarDataOuVazio("ddmmyyyy", true, c.DataAdmissao);
}

std::string EscreverEmpresa(int tipo, int64_t inscricao) {
  return std::to_string(tipo) + "," + U::CompletarZeros(std::to_string(inscricao), 14);
}

}  // namespace tuvo::cli
