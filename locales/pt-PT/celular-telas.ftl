# As frases do programa sobre categorias, erros, avisos e relatório estão em celular.ftl e também contam aqui.
# O que está entre chavetas, como { $n }, é uma variável: não traduza.
# O texto entre asteriscos duplos, como **isto**, aparece a negrito.

## Barra de título

tb-so-leitura = Só leitura · nada é gravado no telemóvel
tb-idioma = Idioma
tb-tema = Tema claro/escuro
tb-minimizar = Minimizar
tb-maximizar = Maximizar
tb-fechar = Fechar

## Números

sem-data = sem data
de-total = { $feitos } de { $total }
itens =
    { $n ->
        [one] { $n } item
       *[other] { $n } itens
    }
duracao = { $min }min { $s }s
qtd-fotos =
    { $n ->
        [one] { $n } fotografia ou vídeo
       *[other] { $n } fotografias e vídeos
    }
qtd-mensagens =
    { $n ->
        [one] { $n } conversa
       *[other] { $n } conversas
    }
qtd-whatsapp =
    { $n ->
        [one] { $n } item
       *[other] { $n } itens
    }
qtd-contatos =
    { $n ->
        [one] { $n } contacto
       *[other] { $n } contactos
    }
qtd-chamadas =
    { $n ->
        [one] { $n } chamada
       *[other] { $n } chamadas
    }
qtd-gravacoes =
    { $n ->
        [one] { $n } gravação
       *[other] { $n } gravações
    }
qtd-arquivos =
    { $n ->
        [one] { $n } ficheiro
       *[other] { $n } ficheiros
    }

## Percurso de passos

rail-titulo = O seu resgate
rail-versao = Versão { $versao }
passo-fonte = De onde ler
passo-analise = O que se pode guardar
passo-salvar = Onde guardar
passo-pronto = Concluído
passo-fonte-iphone = Cópia de segurança do iPhone
passo-fonte-android = Android por cabo
passo-fonte-pasta = Cartão ou pasta
passo-lendo = A ler…
passo-erro-leitura = Não foi possível ler
passo-em-andamento = Em curso
passo-erro-salvar = Não correu bem
passo-escolha-destino = Escolha onde guardar
passo-n = Passo { $n } de 4
origem = Origem
origem-dica = O telemóvel e a cópia de segurança são abertos só para leitura
origem-so-leitura = só leitura, nunca alterado

## Comum

cancelar = Cancelar
voltar = Voltar
tentar-de-novo = Tentar novamente

## Ecrã da origem

fonte-titulo = De onde vamos guardar?
fonte-lead = A aplicação só lê: nada é gravado no telemóvel nem na cópia de segurança. Vê tudo o que se pode guardar antes de decidir.
fonte-rodape = Tudo fica no seu computador. Nada vai para a internet.
fonte-seguir = Ver o que se pode guardar
aba-iphone = iPhone ou iPad
aba-iphone-sub = Pela cópia de segurança feita no PC
aba-android = Android
aba-android-sub = Pelo cabo USB
aba-pasta = Cartão ou pasta
aba-pasta-sub = SD, pen USB ou cópia do telemóvel
iphone-escolher-pasta = Escolher a pasta da cópia de segurança do iPhone
iphone-procurando = A procurar cópias de segurança neste computador…
iphone-vazio-titulo = Nenhuma cópia de segurança de iPhone neste computador
iphone-vazio-texto = O iPhone não deixa os programas lerem o aparelho diretamente: o caminho é uma cópia de segurança, que é gratuita. A aplicação procura cópias em { "~/Library/Application Support/MobileSync/Backup" }. No Linux, a cópia faz-se com o idevicebackup2 (pacote libimobiledevice-utils do Debian): com o iPhone ligado pelo cabo e “Confiar” tocado, execute { "idevicebackup2 backup --full" } seguido de uma pasta. Se for outra pasta, escolha com “Escolher outra pasta de cópia de segurança” a que ele cria dentro dela, com o identificador do iPhone no nome.
iphone-ver-passos = Ver o passo a passo
iphone-backups = Cópias de segurança
iphone-backup-de = Cópia de { $data }
iphone-data-desconhecida = Data desconhecida
iphone-criptografado = Encriptada
iphone-incompleto = Incompleta
iphone-senha = Palavra-passe da cópia
iphone-senha-dica = A palavra-passe escolhida ao ativar a encriptação
iphone-senha-nota = É a palavra-passe da cópia de segurança, não a do iPhone. A aplicação não guarda nem envia a palavra-passe. Sem ela, não há forma de abrir uma cópia encriptada.
iphone-outra-pasta = Escolher outra pasta de cópia de segurança
iphone-como-backup = Como fazer uma nova cópia de segurança
android-antes-titulo = Antes da primeira utilização com Android
android-antes-texto = Para comunicar com o telemóvel pelo cabo, a aplicação usa as ferramentas oficiais da Google (Android SDK Platform-Tools, cerca de 7 MB). Não vêm no instalador: são transferidas diretamente dos servidores da Google, uma única vez.
android-concordo = Aceito transferir as ferramentas da Google.
android-concordo-termos = A transferência segue os termos da Google
android-concordo-fim = ; nenhum dado meu é enviado.
android-baixar = Transferir da Google
android-celulares = Telemóveis
android-procurando = À procura do telemóvel…
android-procurando-sub = Ligue o cabo e siga os passos abaixo.
android-pronto = Pronto
android-permitir = Toque em “Permitir” no telemóvel
android-sem-resposta = Sem resposta: desligue e volte a ligar o cabo
android-sem-permissao = Sem permissão de acesso
android-sem-permissao-nota = O sistema não deixa este programa aceder ao telemóvel pelo USB. No Linux, isto costuma resolver-se pondo o seu utilizador no grupo **plugdev** e instalando a regra udev do fabricante do telemóvel; depois, termine a sessão, volte a entrar e desligue e volte a ligar o cabo.
android-preparar = Como preparar o telemóvel (só uma vez)
android-passo-1 = Em **Definições › Acerca do telefone**, toque 7 vezes em **Número de compilação** (em alguns aparelhos, está em “Informações do software”).
android-passo-2 = Volte atrás e abra **Opções de programador**. Ative a **Depuração USB**.
android-passo-3 = Ligue o cabo ao PC (um cabo de dados, não só de carregamento) e desbloqueie o telemóvel.
android-passo-4 = Na pergunta “Permitir depuração USB?”, marque “Permitir sempre” e toque em **Permitir**.
android-tela-quebrada-nota = Ecrã partido? Pode usar um rato com um adaptador OTG. Depois do resgate, pode desligar a depuração USB nas mesmas opções.
android-procurar = Procurar novamente
android-guia-tela = Ecrã partido
android-guia-pc = O PC não reconhece o telemóvel
pasta-titulo = Cartão de memória, pen USB ou pasta
pasta-texto = A aplicação separa fotografias, vídeos, áudios do WhatsApp e documentos, organiza-os por mês e devolve o nome original ao que estava no lixo do Android. Fotografias apagadas do cartão são trabalho para o Corvane, que procura ficheiros apagados em cartões e discos.
pasta-escolher = Escolher o cartão ou a pasta
pasta-escolher-outra = Escolher outra

## Ecrã da análise

lendo-titulo = A ler o telemóvel
lendo-nota = Só leitura: nada é alterado. Telemóveis com muitas fotografias podem demorar alguns minutos.
erro-leitura-titulo = Não foi possível ler
erro-leitura-adb = Confirme que o telemóvel continua desbloqueado e com o cabo ligado. Se o telemóvel voltar a perguntar, toque em “Permitir”.
analise-backup-de = cópia de { $data }
analise-titulo = Isto é o que se pode guardar
analise-vazia = Não encontrei nada para guardar
analise-vazia-nota = Confirme que escolheu a cópia de segurança ou a pasta certa. Numa cópia muito antiga ou vazia, pode não haver fotografias nem conversas.
analise-salvar-cat = Guardar { $categoria }
analise-na-lixeira = { $n } no lixo
analise-outro-celular = Outro telemóvel
analise-marcados =
    { $n ->
        [one] { $n } item marcado
       *[other] { $n } itens marcados
    }
analise-seguir = Escolher onde guardar
previa = Pré-visualização
previa-mais = Mostrar mais
previa-lixeira = Lixo
previa-mensagens =
    { $n ->
        [one] { $n } mensagem
       *[other] { $n } mensagens
    }
previa-anexos =
    { $n ->
        [one] { $n } anexo
       *[other] { $n } anexos
    }

## Ecrã de guardar

salvar-titulo = Onde guardar?
salvar-salvando = A guardar no seu PC
salvar-lead = Tudo vai para uma pasta nova, com o nome do aparelho e a data. Nada é substituído, e cada ficheiro é verificado depois de gravado.
salvar-destino = Pasta de destino
salvar-escolher = Escolher onde guardar
salvar-trocar = Mudar
salvar-espaco = Precisa de espaço para cerca de { $tamanho }. Um disco externo é uma boa ideia para ter uma segunda cópia.
salvar-como-conversas = Cada conversa passa a ser uma página que abre no navegador, com fotografias e áudios ao lado
salvar-como-contatos = { $contatos }.vcf (abre no Outlook, Google e telemóveis) e uma folha de cálculo
salvar-como-chamadas = Folha de cálculo { $chamadas }.csv
salvar-como-fotos = Organizadas por mês
salvar-como-outros = Na pasta da categoria
salvar-comecando = A começar…
salvar-tudo = Guardar tudo

## Ecrã do relatório

pronto-titulo = Tudo guardado no seu PC
pronto-com-avisos = Guardado, com alguns avisos
pronto-lead = { $itens } itens e { $arquivos } ficheiros ({ $tamanho }), cada um verificado por SHA-256 depois de gravado.
pronto-pasta = Pasta do resgate
pronto-abrir-pasta = Abrir a pasta
pronto-ver-relatorio = Ver o relatório
pronto-atencao = O que precisa de atenção
pronto-segunda-copia = Guarde uma segunda cópia desta pasta num disco externo ou na nuvem. Uma só cópia, num só computador, ainda se pode perder.
pronto-outro-celular = Resgatar outro telemóvel

## Dados de exemplo (só na demonstração, fora do programa)

ex-aparelho-iphone = iPhone da Ana
ex-aparelho-ipad = iPad da Beatriz
ex-gravacao = Gravação
ex-problema = o ficheiro deixou de responder a meio da cópia
ex-contatos = Ana Sousa|Bruno Lopes|Carla Dias|Diogo Alves|Inês Rocha|Filipe Nunes|Gonçalo Martins
ex-conversas = Família|Trabalho|Mãe|Futebol de quinta|Condomínio
ex-trechos = Chego às 8, espera por mim ao portão|Enviei o ficheiro por e-mail|Beijinhos, até domingo!|Quem leva a bola?|A água volta às 14h
