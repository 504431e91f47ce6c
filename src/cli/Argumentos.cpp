#include "Argumentos.h"

#include <vector>

#include "base/Datas.h"
#include "base/Texto.h"

namespace tuvo::cli {

namespace {

std::vector<std::string> Campos(const std::string& texto) {
  std::vector<std::string> campos;
  std::string atual;
  for (char c : texto) {
    if (c == ',') {
      campos.push_back(texto::Aparar(atual));
      atual.clear();
    } else {
      atual += c;
    }
  }
  campos.push_back(texto::Aparar(atual));
  return campos;
}

// A whole number of at most `maximo` significant digits (leading zeros are
// free) and nothing else.
std::optional<int64_t> Digitos(const std::string& campo, size_t maximo) {
  if (campo.empty()) return std::nullopt;
  int64_t n = 0;
  size_t significativos = 0;
  for (char c : campo) {
    if (c < '0' || c > '9') return std::nullopt;
    if (significativos == 0 && c == '0') continue;
    if (++significativos > maximo) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

TChaveEmpresa LerEmpresaCampos(const std::string& tipoTexto, const std::string& inscricaoTexto) {
  const auto tipo = Digitos(tipoTexto, 1);
  if (!tipo || (*tipo != 1 && *tipo != 2)) throw EChaveInexistente::De("tipo de inscrição", tipoTexto);
  const auto inscricao = Digitos(inscricaoTexto, *tipo == 1 ? 14 : 12);
  if (!inscricao || *inscricao == 0) throw EChaveInexistente::De("inscrição", inscricaoTexto);
  return {static_cast<int>(*tipo), *inscricao};
}

}  // namespace

EChaveInexistente EChaveInexistente::De(const std::string& oque, const std::string& valor) {
  constexpr size_t kMostrado = 40;
  const std::string mostrado =
      texto::ComprimentoUtf8(valor) > kMostrado ? texto::PrefixoUtf8(valor, kMostrado) + "..." : valor;
  return EChaveInexistente("Nenhum registro encontrado: " + oque + " \"" + mostrado + "\"");
}

std::optional<TChaveEmpresa> LerEmpresa(const std::string& texto, std::string& erro) {
  const auto campos = Campos(texto);
  if (campos.size() != 2) {
    erro = "empresa \"" + texto + "\": use " + SintaxeEmpresa;
    return std::nullopt;
  }
  return LerEmpresaCampos(campos[0], campos[1]);
}

std::optional<TChaveVinculo> LerVinculo(const std::string& texto, std::string& erro) {
  const auto campos = Campos(texto);
  if (campos.size() != 5) {
    erro = "vínculo \"" + texto + "\": use " + SintaxeVinculo;
    return std::nullopt;
  }
  const TChaveEmpresa empresa = LerEmpresaCampos(campos[0], campos[1]);
  const auto pis = Digitos(campos[2], 11);
  if (!pis || *pis == 0) throw EChaveInexistente::De("PIS", campos[2]);
  const auto categoria = Digitos(campos[3], 2);
  if (!categoria || *categoria == 0) throw EChaveInexistente::De("categoria", campos[3]);
  TDataHora admissao = DataNula;  // none: the link has no admission date
  const std::string& data = campos[4];
  if (!data.empty()) {
    std::optional<TDataHora> lida;
    if (data.find('/') != std::string::npos)
      lida = datas::LerDDMMAAAA(data);
    else if (Digitos(data, 8) && data.size() == 8)
      lida = datas::TentarCodificarData(std::stoi(data.substr(4, 4)), std::stoi(data.substr(2, 2)),
                                        std::stoi(data.substr(0, 2)));
    if (!lida || !(*lida > 0)) throw EChaveInexistente::De("data de admissão", data);
    admissao = *lida;
  }
  return TChaveVinculo(empresa.TipoInscricao, empresa.Inscricao, *pis, static_cast<int>(*categoria), admissao);
}

int64_t LerInscricao(const std::string& texto) {
  const auto inscricao = Digitos(texto::Aparar(texto), 14);
  if (!inscricao || *inscricao == 0) throw EChaveInexistente::De("inscrição", texto);
  return *inscricao;
}

}  // namespace tuvo::cli
