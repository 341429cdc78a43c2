# Las frases del programa sobre categorías, errores, avisos e informe están en celular.ftl y también valen aquí.
# Lo que va entre llaves, como { $n }, es una variable: no lo traduzcas.
# El texto entre dobles asteriscos, como **esto**, se muestra en negrita.

## Barra de título

tb-so-leitura = Solo lectura · no se escribe nada en el móvil
tb-idioma = Idioma
tb-tema = Tema claro/oscuro
tb-minimizar = Minimizar
tb-maximizar = Maximizar
tb-fechar = Cerrar

## Números

sem-data = sin fecha
de-total = { $feitos } de { $total }
itens =
    { $n ->
        [one] { $n } elemento
       *[other] { $n } elementos
    }
duracao = { $min }min { $s }s
qtd-fotos =
    { $n ->
        [one] { $n } foto o vídeo
       *[other] { $n } fotos y vídeos
    }
qtd-mensagens =
    { $n ->
        [one] { $n } conversación
       *[other] { $n } conversaciones
    }
qtd-whatsapp =
    { $n ->
        [one] { $n } elemento
       *[other] { $n } elementos
    }
qtd-contatos =
    { $n ->
        [one] { $n } contacto
       *[other] { $n } contactos
    }
qtd-chamadas =
    { $n ->
        [one] { $n } llamada
       *[other] { $n } llamadas
    }
qtd-gravacoes =
    { $n ->
        [one] { $n } grabación
       *[other] { $n } grabaciones
    }
qtd-arquivos =
    { $n ->
        [one] { $n } archivo
       *[other] { $n } archivos
    }

## Barra de pasos

rail-titulo = Tu rescate
rail-versao = Versión { $versao }
passo-fonte = De dónde leer
passo-analise = Qué se puede guardar
passo-salvar = Dónde guardar
passo-pronto = Listo
passo-fonte-iphone = Copia del iPhone
passo-fonte-android = Android por cable
passo-fonte-pasta = Tarjeta o carpeta
passo-lendo = Leyendo…
passo-erro-leitura = No se pudo leer
passo-em-andamento = En curso
passo-erro-salvar = No salió bien
passo-escolha-destino = Elige dónde guardar
passo-n = Paso { $n } de 4
origem = Origen
origem-dica = El móvil y la copia se abren solo para lectura
origem-so-leitura = solo lectura, nunca se modifica

## Común

cancelar = Cancelar
voltar = Volver
tentar-de-novo = Intentar de nuevo

## Pantalla de origen

fonte-titulo = ¿De dónde vamos a guardar?
fonte-lead = La app solo lee: no se escribe nada en el móvil ni en la copia. Ves todo lo que se puede guardar antes de decidir.
fonte-rodape = Todo se queda en tu ordenador. Nada va a internet.
fonte-seguir = Ver qué se puede guardar
aba-iphone = iPhone o iPad
aba-iphone-sub = Con la copia hecha en el PC
aba-android = Android
aba-android-sub = Por el cable USB
aba-pasta = Tarjeta o carpeta
aba-pasta-sub = SD, memoria USB o copia del móvil
iphone-escolher-pasta = Elegir la carpeta de la copia del iPhone
iphone-procurando = Buscando copias en este ordenador…
iphone-vazio-titulo = No hay copias de iPhone en este ordenador
iphone-vazio-texto = El iPhone no deja que los programas lean el aparato directamente: el camino es una copia de seguridad, que es gratis. La app busca copias en { "~/Library/Application Support/MobileSync/Backup" }. En Linux, la copia se hace con idevicebackup2 (paquete libimobiledevice-utils de Debian): con el iPhone conectado por el cable y “Confiar” tocado, ejecuta { "idevicebackup2 backup --full" } seguido de una carpeta. Si es otra carpeta, elige con “Elegir otra carpeta de copia” la que crea dentro de ella, con el identificador del iPhone en el nombre.
iphone-ver-passos = Ver el paso a paso
iphone-backups = Copias de seguridad
iphone-backup-de = Copia del { $data }
iphone-data-desconhecida = Fecha desconocida
iphone-criptografado = Encriptada
iphone-incompleto = Incompleta
iphone-senha = Contraseña de la copia
iphone-senha-dica = La contraseña elegida al activar el cifrado
iphone-senha-nota = Es la contraseña de la copia, no la del iPhone. La app no guarda ni envía la contraseña. Sin ella no hay forma de abrir una copia encriptada.
iphone-outra-pasta = Elegir otra carpeta de copia
iphone-como-backup = Cómo hacer una copia nueva
android-antes-titulo = Antes del primer uso con Android
android-antes-texto = Para hablar con el móvil por el cable, la app usa las herramientas oficiales de Google (Android SDK Platform-Tools, unos 7 MB). No vienen en el instalador: se descargan directamente de los servidores de Google, una sola vez.
android-concordo = Acepto descargar las herramientas de Google.
android-concordo-termos = La descarga sigue los términos de Google
android-concordo-fim = ; no se envía ningún dato mío.
android-baixar = Descargar de Google
android-celulares = Móviles
android-procurando = Buscando el móvil…
android-procurando-sub = Conecta el cable y sigue los pasos de abajo.
android-pronto = Listo
android-permitir = Toca “Permitir” en el móvil
android-sem-resposta = Sin respuesta: desconecta y vuelve a conectar el cable
android-sem-permissao = Sin permiso de acceso
android-sem-permissao-nota = El sistema no deja que este programa acceda al móvil por USB. En Linux, esto suele resolverse añadiendo tu usuario al grupo **plugdev** e instalando la regla udev del fabricante del móvil; después, cierra la sesión, vuelve a entrar y desconecta y vuelve a conectar el cable.
android-preparar = Cómo preparar el móvil (solo una vez)
android-passo-1 = En **Ajustes › Información del teléfono**, toca 7 veces **Número de compilación** (en algunos aparatos está en “Información de software”).
android-passo-2 = Vuelve y abre **Opciones de desarrollador**. Activa **Depuración USB**.
android-passo-3 = Conecta el cable al PC (un cable de datos, no solo de carga) y desbloquea el móvil.
android-passo-4 = Cuando pregunte “¿Permitir depuración USB?”, marca “Permitir siempre” y toca **Permitir**.
android-tela-quebrada-nota = ¿Pantalla rota? Puedes usar un ratón con un adaptador OTG. Después del rescate, puedes desactivar la depuración USB en las mismas opciones.
android-procurar = Buscar de nuevo
android-guia-tela = Pantalla rota
android-guia-pc = El PC no reconoce el móvil
pasta-titulo = Tarjeta de memoria, memoria USB o carpeta
pasta-texto = La app separa fotos, vídeos, audios de WhatsApp y documentos, los ordena por mes y devuelve el nombre original a lo que estaba en la papelera de Android. Las fotos borradas de la tarjeta son trabajo de Corvane, que busca archivos borrados en tarjetas y discos.
pasta-escolher = Elegir la tarjeta o la carpeta
pasta-escolher-outra = Elegir otra

## Pantalla de análisis

lendo-titulo = Leyendo el móvil
lendo-nota = Solo lectura: no se cambia nada. Los móviles con muchas fotos pueden tardar unos minutos.
erro-leitura-titulo = No se pudo leer
erro-leitura-adb = Comprueba que el móvil sigue desbloqueado y con el cable conectado. Si el móvil vuelve a preguntar, toca “Permitir”.
analise-backup-de = copia del { $data }
analise-titulo = Esto es lo que se puede guardar
analise-vazia = No encontré nada para guardar
analise-vazia-nota = Comprueba que elegiste la copia o la carpeta correcta. En una copia muy antigua o vacía puede no haber fotos ni conversaciones.
analise-salvar-cat = Guardar { $categoria }
analise-na-lixeira = { $n } en la papelera
analise-outro-celular = Otro móvil
analise-marcados =
    { $n ->
        [one] { $n } elemento marcado
       *[other] { $n } elementos marcados
    }
analise-seguir = Elegir dónde guardar
previa = Vista previa
previa-mais = Mostrar más
previa-lixeira = Papelera
previa-mensagens =
    { $n ->
        [one] { $n } mensaje
       *[other] { $n } mensajes
    }
previa-anexos =
    { $n ->
        [one] { $n } adjunto
       *[other] { $n } adjuntos
    }

## Pantalla de guardar

salvar-titulo = ¿Dónde guardar?
salvar-salvando = Guardando en tu PC
salvar-lead = Todo va a una carpeta nueva, con el nombre del aparato y la fecha. No se sobrescribe nada, y cada archivo se comprueba después de escribirlo.
salvar-destino = Carpeta de destino
salvar-escolher = Elegir dónde guardar
salvar-trocar = Cambiar
salvar-espaco = Necesitas espacio para unos { $tamanho }. Un disco externo es buena idea para tener una segunda copia.
salvar-como-conversas = Cada conversación se convierte en una página que se abre en el navegador, con fotos y audios al lado
salvar-como-contatos = { $contatos }.vcf (se abre en Outlook, Google y móviles) y una hoja de cálculo
salvar-como-chamadas = Hoja de cálculo { $chamadas }.csv
salvar-como-fotos = Ordenadas por mes
salvar-como-outros = En la carpeta de la categoría
salvar-comecando = Empezando…
salvar-tudo = Guardar todo

## Pantalla del informe

pronto-titulo = Todo guardado en tu PC
pronto-com-avisos = Guardado, con algunos avisos
pronto-lead = { $itens } elementos y { $arquivos } archivos ({ $tamanho }), cada uno comprobado con SHA-256 después de escribirlo.
pronto-pasta = Carpeta del rescate
pronto-abrir-pasta = Abrir la carpeta
pronto-ver-relatorio = Ver el informe
pronto-atencao = Lo que necesita atención
pronto-segunda-copia = Guarda una segunda copia de esta carpeta en un disco externo o en la nube. Una sola copia, en un solo ordenador, todavía puede perderse.
pronto-outro-celular = Rescatar otro móvil

## Datos de ejemplo (solo en la demostración, fuera del programa)

ex-aparelho-iphone = iPhone de Ana
ex-aparelho-ipad = iPad de Bea
ex-gravacao = Grabación
ex-problema = el archivo dejó de responder en mitad de la copia
ex-contatos = Ana García|Bruno López|Carla Díaz|Diego Álvarez|Elena Ruiz|Fernando Núñez|Gabriela Martín
ex-conversas = Familia|Trabajo|Mamá|Fútbol del jueves|Comunidad de vecinos
ex-trechos = Llego a las 8, espérame en la puerta|Mandé el archivo por correo|¡Un beso, hasta el domingo!|¿Quién lleva el balón?|El agua vuelve a las 14 h
