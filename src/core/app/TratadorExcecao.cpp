#include "app/TratadorExcecao.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/Global.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "persistence/Negocio.h"
#include "persistence/RegistroErro.h"
#include "persistence/Utilitarios.h"
#include "ui/Mensageiro.h"

namespace tuvo {

namespace {

// Without a message port (a shell that has not installed one yet) the entry just
// written to the error log is all there is.
void Mostrar(const std::string& texto) {
  if (global::Mensageiro) global::Mensageiro->CaixaSistema(texto, ui::TituloAplicacao, ui::IconeSistema::Erro);
}

}  // namespace

std::string TTratadorExcecao::NomeTipo(const std::exception& erro) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> nome(abi::__cxa_demangle(typeid(erro).name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && nome ? nome.get() : typeid(erro).name();
}

bool TTratadorExcecao::Concorrencia(const std::exception& erro) {
  const auto* banco = dynamic_cast<const EBancoDados*>(&erro);
  return banco && banco->Concorrencia();
}

std::string TTratadorExcecao::TextoUsuario(const std::exception* erro) {
  const bool conectado = global::Sessao && global::Sessao->Conectado;
  // Another copy of the program holds or changed the same data: the catalogue
  // says so and that the job can be repeated.
  if (erro && conectado && Concorrencia(*erro)) {
    try {
      return TUtilitarios(*global::Sessao).MontarMensagem(CodigoErroConcorrencia, ui::TipoMensagem::Erro, {}, {}).first;
    } catch (const std::exception&) {
    }
  }
  if (erro && conectado && !dynamic_cast<const EBancoDados*>(erro)) return TextoGeral;
  return TextoBanco;
}

void TTratadorExcecao::GravarEntrada(const std::filesystem::path& pasta, const std::string& textoUsuario,
                                     const std::string& mensagemTecnica, const std::string& tipo) {
  TRegistroErro::Gravar(pasta, textoUsuario, mensagemTecnica, tipo, global::Janelas);
}

std::string TTratadorExcecao::TratarExcecao(const std::exception& erro) {
  const std::string texto = TextoUsuario(&erro);
  try {
    GravarEntrada(global::PastaPrograma, texto, erro.what(), NomeTipo(erro));
  } catch (...) {
  }
  Mostrar(texto);
  return texto;
}

std::string TTratadorExcecao::TratarExcecaoDesconhecida() {
  const std::string texto = TextoBanco;
  try {
    GravarEntrada(global::PastaPrograma, texto, "erro desconhecido", "desconhecido");
  } catch (...) {
  }
  Mostrar(texto);
  return texto;
}

}  // namespace tuvo
