### Frases do motor do Pelorin: erros, avisos, problemas de um salvamento, nomes de
### categorias, pastas e arquivos, páginas de conversa e relatório.
### As variáveis entre chaves ({ $detalhe }, { $n }...) não se traduzem.

## Categorias (também são os nomes das pastas de um salvamento)

cat-fotos = Fotos y vídeos
cat-mensagens = Mensajes
cat-whatsapp = WhatsApp
cat-contatos = Contactos
cat-chamadas = Llamadas
cat-gravacoes = Grabaciones
cat-arquivos = Archivos

## Sentido de uma chamada, na planilha de chamadas

chamada-recebida = Recibida
chamada-feita = Realizada
chamada-perdida = Perdida
chamada-recusada = Rechazada

## Nomes genéricos

celular = Móvil
celular-android = Móvil Android
sem-nome = Sin nombre
conversa-sem-titulo = Conversación
# Códigos do strftime para datas e horas nas páginas e planilhas.
formato-data-hora = %d/%m/%Y %H:%M

## Pastas

pasta-sem-data = Sin fecha
pasta-apagadas = Eliminado recientemente
pasta-lixeira = Papelera
pasta-anexos = adjuntos
pasta-nao-existe = la carpeta { $pasta } no existe
pasta-destino-invalida = el destino elegido no es una ruta de carpeta válida

## Arquivos de um salvamento

arquivo-relatorio = Informe
arquivo-todas-conversas = Todas las conversaciones
arquivo-contatos = contactos
arquivo-chamadas = llamadas

## Títulos das colunas das planilhas, separados por "|"

csv-contatos = Nombre|Empresa|Teléfonos|Correos electrónicos
csv-chamadas = Fecha|Tipo|Número|Nombre|Duración (s)

## Erros

erro-io = No se pudo leer o escribir un archivo: { $detalhe }
erro-nao-e-backup = Esta carpeta no parece una copia de seguridad de iPhone hecha en el PC ({ $detalhe }).
erro-backup-incompleto = Esta copia de seguridad quedó a medias. Haz una copia nueva con idevicebackup2 (paquete libimobiledevice-utils de Debian): con el iPhone conectado por el cable, ejecuta { "idevicebackup2 backup --full" } seguido de una carpeta y vuelve a intentarlo.
erro-pede-senha = Esta copia de seguridad está cifrada. Escribe la contraseña que se eligió al activar el cifrado.
erro-senha-errada = La contraseña no abre esta copia de seguridad. Revisa las mayúsculas y minúsculas y vuelve a intentarlo.
erro-formato = Encontré un archivo en un formato que no reconozco: { $detalhe }
erro-banco = No se pudo leer una base de datos del móvil: { $detalhe }
erro-adb = No se pudo comunicar con el móvil por el cable: { $detalhe }
erro-cancelado = Cancelado.

## Android e adb

adb-resposta-invalida = respuesta no válida de adb
adb-resposta-inesperada = respuesta inesperada de adb
adb-recusou = el móvil rechazó la solicitud
adb-celular-saiu = el móvil se desconectó antes de terminar la respuesta
adb-celular-calado = el móvil dejó de responder
adb-pedido-calado = el móvil no respondió a esta solicitud, aunque sigue respondiendo a las demás
adb-comando-interrompido = el móvil interrumpió el comando antes de terminar la respuesta
android-nao-libera = el dispositivo no lo permite

## Ferramentas do Google (adb)

ferramentas-falha-download = no se pudieron descargar las herramientas de Google: { $detalhe }
ferramentas-sem-adb = el paquete de Google no contiene adb

## Backup de iPhone

backup-manifesto-sem-tabela = Manifest.db sin la tabla Files
backup-arquivo-sem-chave = archivo sin clave en una copia de seguridad cifrada
backup-arquivo-sumiu = el archivo ya no está en la copia de seguridad
backup-blocos-incompletos = archivo cifrado cuyo tamaño no cierra en bloques

## Avisos da leitura

aviso-android-contatos = Este móvil no entrega los contactos por el cable. Suelen estar en tu cuenta de Google (https://contacts.google.com).
aviso-android-mensagens = Este móvil no entrega los mensajes SMS por el cable (ocurre en muchos dispositivos recientes).
aviso-android-chamadas = Este móvil no entrega el historial de llamadas por el cable.
aviso-android-contatos-incompleto = No se pudieron leer todos los contactos del móvil; se conservaron los que se pudieron leer: { $detalhe }
aviso-android-mensagens-incompleto = No se pudieron leer todos los mensajes SMS del móvil; se conservaron los que se pudieron leer: { $detalhe }
aviso-android-chamadas-incompleto = No se pudo leer todo el historial de llamadas del móvil; se conservaron las llamadas que se pudieron leer: { $detalhe }
aviso-android-whatsapp = En Android, WhatsApp guarda las conversaciones cifradas. La app guarda fotos, audios, vídeos y documentos; los mensajes de texto se recuperan con la copia de seguridad del propio WhatsApp.
aviso-android-pasta-ilegivel =
    { $n ->
        [one] No se pudo leer hasta el final { $n } carpeta del móvil; lo que contenía quedó fuera del análisis: { $pasta }
       *[other] No se pudieron leer hasta el final { $n } carpetas del móvil; lo que contenían quedó fuera del análisis. La primera: { $pasta }
    }
aviso-android-pastas-demais = Este móvil tiene demasiadas carpetas y archivos para leerlos hasta el final: la búsqueda se detuvo en { $pasta }. Lo encontrado hasta ahí está en el análisis; el resto quedó fuera.
aviso-iphone-contatos = No se pudieron leer los contactos: { $detalhe }
aviso-iphone-mensagens = No se pudieron leer los mensajes: { $detalhe }
aviso-iphone-whatsapp = No se pudieron leer las conversaciones de WhatsApp: { $detalhe }
aviso-iphone-chamadas = No se pudieron leer las llamadas: { $detalhe }
aviso-iphone-fotos = No se pudo leer la fototeca (las fotos se guardan de todos modos, por la fecha del archivo): { $detalhe }
aviso-iphone-contatos-incompleto = No se pudieron leer todos los contactos; se conservaron los que se pudieron leer: { $detalhe }
aviso-iphone-mensagens-incompleto = No se pudieron leer todos los mensajes; se conservaron los que se pudieron leer: { $detalhe }
aviso-iphone-whatsapp-incompleto = No se pudieron leer todas las conversaciones de WhatsApp; se conservó lo que se pudo leer: { $detalhe }
aviso-iphone-chamadas-incompleto = No se pudieron leer todas las llamadas; se conservaron las que se pudieron leer: { $detalhe }
aviso-iphone-fotos-incompleto = No se pudo leer la fototeca completa (todas las fotos se guardan de todos modos, algunas por la fecha del archivo): { $detalhe }
aviso-iphone-manifesto-incompleto = No se pudo leer la lista completa de archivos de la copia de seguridad; los archivos cuya entrada no se pudo leer quedaron fuera: { $detalhe }
aviso-pasta-ilegivel =
    { $n ->
        [one] No se pudo leer { $n } carpeta o archivo: { $pasta }
       *[other] No se pudieron leer { $n } carpetas o archivos; el primero: { $pasta }
    }

## Problemas de um salvamento

problema-nomes-repetidos = demasiados nombres repetidos
problema-criar-arquivo = no se pudo crear el archivo en el destino: { $detalhe }
problema-leitura-parou = la lectura se detuvo a medias: { $detalhe }
problema-origem-ilegivel = no se pudo leer el archivo en el origen: { $detalhe }
problema-gravacao-parou = la escritura en el destino se detuvo a medias: { $detalhe }
problema-sha-gravado = el archivo grabado no coincide con lo que se leyó (¿disco defectuoso o lleno?)
problema-sha-origem = el archivo cambió en el móvil mientras se copiaba, o la copia salió distinta; conviene guardar de nuevo
problema-pagina-conversa = no se pudo crear la página de la conversación: { $detalhe }
problema-gravar-conversa = no se pudo grabar la conversación: { $detalhe }
problema-indice = no se pudo grabar el índice: { $detalhe }
problema-contatos = no se pudieron grabar los contactos: { $detalhe }
problema-chamadas = no se pudieron grabar las llamadas: { $detalhe }
problema-relatorio = no se pudo escribir este archivo: { $detalhe }

## Páginas de conversa

html-anexo-nao-salvo = adjunto no guardado
html-sub-conversa =
    { $n ->
        [one] { $n } mensaje
       *[other] { $n } mensajes
    } · guardado de { $aparelho } con Pelorin
html-mensagens =
    { $n ->
        [one] { $n } mensaje
       *[other] { $n } mensajes
    }
html-conversas =
    { $n ->
        [one] { $n } conversación
       *[other] { $n } conversaciones
    }

## Relatório

rel-titulo = Informe · { $aparelho }
rel-h1 = Informe del rescate
rel-periodo = Del { $inicio } al { $fim } · Pelorin { $versao }
rel-col-categoria = Categoría
rel-col-itens = Elementos
rel-col-arquivos = Archivos
rel-col-tamanho = Tamaño
rel-conferidos =
    { $n ->
        [one] { $n } archivo grabado y comprobado con SHA-256 después de grabarlo.
       *[other] { $n } archivos grabados y comprobados con SHA-256 después de grabarlos.
    }
rel-conferidos-origem = { $n } comprobados también con el SHA-256 calculado en el propio móvil.
rel-sem-problemas = Ningún problema: todo se guardó y se comprobó.
rel-problemas = Problemas
rel-avisos = Avisos de la lectura
rel-json = La lista completa de archivos, con el SHA-256 de cada uno, está en relatorio.json.

## Textos do aplicativo

app-sem-ferramentas = Las herramientas de Google aún no se han descargado.
app-abrindo-backup = Abriendo la copia de seguridad…
app-lendo-backup = Leyendo la copia de seguridad…
app-nada-aberto = No hay nada abierto.
app-escolha-categoria = Elige al menos una categoría.
