#include "envelope/Envelope.h"

#include <system_error>

#include "envelope/ArquivosVNT.h"
#include "envelope/EnvelopadorVNT.h"
#include "envelope/EstadoEnvelope.h"
#include "envelope/FormatoEnvelope.h"
#include "envelope/SeloVNT.h"

namespace fs = std::filesystem;

namespace tuvo {

namespace {

std::mutex mutexErro;
std::string ultimoErro;

// Whether the name is one entry of the folder: a name with a folder in it
// ("../x", "d/x", "/x") names a file elsewhere, which the packing never touches.
bool NaPasta(const std::string& nome) {
  const fs::path p(nome);
  return !nome.empty() && nome != "." && nome != ".." && p == p.filename();
}

// Deletes the listed source files when the packing ends, however it ends.
class TApagarFontes {
 public:
  TApagarFontes(const fs::path& pasta, const std::vector<std::string>& arquivos) : pasta_(pasta), arquivos_(arquivos) {}
  ~TApagarFontes() {
    for (const auto& nome : arquivos_) {
      if (!NaPasta(nome)) continue;
      std::error_code ec;
      fs::remove(pasta_ / nome, ec);
    }
  }
  TApagarFontes(const TApagarFontes&) = delete;
  TApagarFontes& operator=(const TApagarFontes&) = delete;

 private:
  const fs::path& pasta_;
  const std::vector<std::string>& arquivos_;
};

}  // namespace

namespace envelope {

std::mutex& Exclusao() {
  static std::mutex m;
  return m;
}

void DefinirErro(const std::string& codigo) {
  std::lock_guard trava(mutexErro);
  ultimoErro = codigo;
}

}  // namespace envelope

std::string ErroEnvelope() {
  std::lock_guard trava(mutexErro);
  return ultimoErro;
}

bool GerarEnvelope(const fs::path& pasta, const std::string& nomeEnvelope,
                   const std::vector<TBussinessInfo>& informacoes, const std::vector<std::string>& arquivos) {
  std::lock_guard exclusivo(envelope::Exclusao());
  envelope::DefinirErro("");
  const TApagarFontes apagar(pasta, arquivos);

  TEnvelopadorVNT envelopador;
  // A library that does not start gives no handle, and each insertion then
  // fails: that is how it shows.
  envelopador.Iniciar(pasta);

  // Every file is offered, even after one failed.
  bool inseridos = !arquivos.empty();
  for (const auto& nome : arquivos)
    if (!envelope::NomeSimples(nome) || !envelopador.Arquivos().Inserir(pasta / nome)) inseridos = false;
  if (!inseridos) {
    envelope::DefinirErro(ErroEnvelopeArquivo);
    return false;
  }

  TSeloVNT& selo = envelopador.Selo();
  bool escritos = selo.Escrever("VNTStamp.envelope.requiredlevel", 0, "2");
  if (!selo.Escrever("VNTStamp.content.file.name", 0, arquivos.back())) escritos = false;
  int indice = 1;
  for (const auto& info : informacoes)
    if (!selo.Escrever("VNTStamp.bussinessinfo.field." + info.Campo, indice++, info.Valor)) escritos = false;
  if (!escritos) {
    envelope::DefinirErro(ErroEnvelopeSelo);
    return false;
  }

  // An envelope written over one of its own files would be deleted with them.
  const fs::path destino = (pasta / nomeEnvelope).lexically_normal();
  bool sobreFonte = false;
  for (const auto& nome : arquivos)
    if ((pasta / nome).lexically_normal() == destino) sobreFonte = true;
  if (sobreFonte || !envelopador.Gravar(destino)) {
    envelope::DefinirErro(ErroEnvelopeGravacao);
    return false;
  }
  return true;
}

}  // namespace tuvo
